// The File menu's Save and Open, the save offered before unsaved changes are dropped, and the
// cover message that opening leaves.

#include "files/file_controller.h"

#include <QFileInfo>
#include <QFrame>
#include <QWidget>

#include "editor/key_commands.h"
#include "editor/key_fields_widgets.h"
#include "files/config_file.h"
#include "files/config_file_io.h"
#include "files/configuration_state.h"
#include "files/qt_native_path.h"

namespace zr5 {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Prompts::FileDialog ConfigFileDialog(const QString& fileName) {
    // A name typed without an extension gets "232", not "zr5": that is how the dialogs of
    // this editor have always behaved, and files out there carry it.
    return {QStringLiteral("QTN ZR5 File|*.zr5"), QStringLiteral("232"), fileName};
}

const QString kCaptionPrefix = QStringLiteral("QTN MX40 Editor V2.0 - ");

}  // namespace

void ModelDisplay(const ModelDisplayWidgets& widgets, int model) {
    const bool model6170 = model == kModel6170;
    widgets.Image2->setVisible(!model6170);
    widgets.Image5->setVisible(model6170);
    widgets.Image3->hide();
    widgets.ComboBox2->setVisible(!model6170);
    widgets.Label3->setVisible(!model6170);
}

FileController::FileController(EditorState& state, Prompts& prompts, const FileWidgets& widgets,
                               QWidget& window, QObject* parent)
    : QObject(parent), state_(state), prompts_(prompts), widgets_(widgets), window_(window) {
    connect(widgets_.N7, &QAction::triggered, this, &FileController::N7Click);
    connect(widgets_.N6, &QAction::triggered, this, &FileController::N6Click);
    SetFileName(kNewFileName);
}

void FileController::SetFileName(const QString& fileName) {
    FileName = fileName;
    window_.setWindowTitle(kCaptionPrefix + fileName);
}

bool FileController::SaveConfigFile() {
    const std::optional<QString> chosen = prompts_.saveFile(ConfigFileDialog(FileName));
    if (!chosen) {
        return false;
    }
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const std::optional<std::string> failure = WriteFileAtomically(
        FileSystemPath(path),
        EncodeConfigFile(ConfigFileToSave(state_, ReadKeyFields(widgets_.Fields))));
    if (failure) {
        prompts_.message({QString::fromUtf8("無法儲存檔案 %1\n%2").arg(path, Utf8(*failure)),
                          Utf8(kErrorCaption), Prompts::Buttons::Ok, Prompts::Icon::Error});
        return false;
    }
    SetFileName(path);
    state_.ModifiedFlag = false;
    return true;
}

bool FileController::OpenConfigFile() {
    ForgetOpenedFile(state_);
    const std::optional<QString> chosen = prompts_.openFile(ConfigFileDialog(QString()));
    if (!chosen) {
        return false;
    }
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const FileBytes read = ReadConfigFilePrefix(FileSystemPath(path));
    // A file that cannot be read gives no bytes, and opening then ends as a wrong tag, whose
    // cover blames the file's version; the user learns the real reason first.
    if (read.failure) {
        TellUnreadable(path, Utf8(*read.failure));
    }
    ShowOpenedFile(path, read.bytes);
    return true;
}

// A file named on the command line was chosen by nobody looking at the window, so one that
// cannot be read is reported with the system's reason and leaves the window as it started.
bool FileController::OpenNamedFile(const QString& fileName) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const FileBytes read = ReadConfigFilePrefix(FileSystemPath(path));
    if (read.failure) {
        TellUnreadable(path, Utf8(*read.failure));
        return false;
    }
    ForgetOpenedFile(state_);
    ShowOpenedFile(path, read.bytes);
    state_.ModifiedFlag = false;
    return true;
}

void FileController::TellUnreadable(const QString& path, const QString& reason) {
    prompts_.message({QString::fromUtf8("無法讀取檔案 %1\n%2").arg(path, reason),
                      Utf8(kErrorCaption), Prompts::Buttons::Ok, Prompts::Icon::Error});
}

void FileController::ShowOpenedFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    KeyFields fields = ReadKeyFields(widgets_.Fields);
    ReadConfigFileIntoState(bytes, state_, fields);
    ModelDisplay(widgets_.Model, state_.ModelNumber);
    WriteKeyFields(widgets_.Fields, fields);
    ShowKey(state_, widgets_.Fields);
    SetFileName(path);
    const OpenedFile opened = CheckOpenedFile(state_);
    switch (opened) {
        case OpenedFile::Ordinary:
            widgets_.Panel1->hide();
            break;
        case OpenedFile::Advanced:
            ShowCoverMessage(QString::fromUtf8("進階檔已開啟"));
            break;
        case OpenedFile::WrongTag:
            ShowCoverMessage(QString::fromUtf8("版本錯誤，請檢查檔案版本。"));
            break;
    }
    emit fileOpened();
}

// The message sits in the middle of the cover, which stays over the whole client area.
void FileController::ShowCoverMessage(const QString& text) {
    widgets_.Label64->setText(text);
    widgets_.Label64->show();
    widgets_.Label64->adjustSize();
    widgets_.Label64->move((widgets_.Panel1->width() - widgets_.Label64->width()) / 2,
                           (widgets_.Panel1->height() - widgets_.Label64->height()) / 2);
    widgets_.Panel1->show();
    widgets_.Panel1->raise();
}

// Before unsaved changes are dropped the user may save them, drop them, or keep them and
// stay where he is. A cancelled or failed save keeps them too.
FileController::UnsavedChanges FileController::SaveChangesFirst() {
    if (!state_.ModifiedFlag) {
        return UnsavedChanges::None;
    }
    switch (prompts_.message({Utf8(kSaveChangesQuestion), Utf8(kQuestionCaption),
                              Prompts::Buttons::YesNoCancel, Prompts::Icon::Question})) {
        case Prompts::Answer::Yes:
            return SaveConfigFile() ? UnsavedChanges::Saved : UnsavedChanges::Kept;
        case Prompts::Answer::No:
            return UnsavedChanges::Discarded;
        default:
            return UnsavedChanges::Kept;
    }
}

void FileController::N7Click() {
    SaveConfigFile();
}

// The changes lose their mark only when a file replaces them: after No, a cancelled open
// dialog leaves them in the window, unsaved, and the mark stays so closing still offers a save.
void FileController::N6Click() {
    if (SaveChangesFirst() == UnsavedChanges::Kept) {
        return;
    }
    if (OpenConfigFile()) {
        state_.ModifiedFlag = false;
    }
}

}  // namespace zr5
