// The File menu's Save and Open, the save offered before unsaved changes are dropped, and the
// cover message that opening leaves.

#include <QFileInfo>

#include "app/main_window.h"
#include "editor/key_commands.h"
#include "files/config_file.h"
#include "files/config_file_io.h"
#include "files/configuration_state.h"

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

}  // namespace

void TForm1::ConnectFileCommands() {
    connect(N7, &QAction::triggered, this, &TForm1::N7Click);
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(N51701, &QAction::triggered, this, &TForm1::N51701Click);
    connect(N61701, &QAction::triggered, this, &TForm1::N61701Click);
    connect(N51702, &QAction::triggered, this, &TForm1::N51702Click);
    connect(N61702, &QAction::triggered, this, &TForm1::N61702Click);
    connect(N161, &QAction::triggered, this, &TForm1::N161Click);
    connect(ASCII1, &QAction::triggered, this, &TForm1::ASCII1Click);
    saveOnClose = [this] { return SaveChangesFirst() != UnsavedChanges::Kept; };
}

bool TForm1::SaveConfigFile() {
    const std::optional<QString> chosen = prompts.saveFile(ConfigFileDialog(FileName));
    if (!chosen) {
        return false;
    }
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const std::optional<QString> failure =
        WriteAtomically(path, EncodeConfigFile(ConfigFileToSave(state, ReadKeyFields())));
    if (failure) {
        prompts.message({QString::fromUtf8("無法儲存檔案 %1\n%2").arg(path, *failure),
                         Utf8(kErrorCaption), Prompts::Buttons::Ok, Prompts::Icon::Error});
        return false;
    }
    SetFileName(path);
    state.ModifiedFlag = false;
    return true;
}

bool TForm1::OpenConfigFile() {
    ForgetOpenedFile(state);
    const std::optional<QString> chosen = prompts.openFile(ConfigFileDialog(QString()));
    if (!chosen) {
        return false;
    }
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    KeyFields fields = ReadKeyFields();
    // A file that cannot be read gives no bytes; opening then ends as a wrong tag.
    ReadConfigFileIntoState(ReadConfigFileBytes(path).bytes, state, fields);
    ModelDisplay(state.ModelNumber);
    WriteKeyFields(fields);
    ShowKey();
    SetFileName(path);
    const OpenedFile opened = CheckOpenedFile(state);
    N7->setEnabled(opened == OpenedFile::Ordinary);
    switch (opened) {
        case OpenedFile::Ordinary:
            Panel1->hide();
            break;
        case OpenedFile::Advanced:
            ShowCoverMessage(QString::fromUtf8("進階檔已開啟"));
            break;
        case OpenedFile::WrongTag:
            ShowCoverMessage(QString::fromUtf8("版本錯誤，請檢查檔案版本。"));
            break;
    }
    if (opened == OpenedFile::WrongTag) {
        N3->setEnabled(false);
    } else {
        EnableLoadWhenPortOpen();
    }
    return true;
}

// The message sits in the middle of the cover, which stays over the whole client area.
void TForm1::ShowCoverMessage(const QString& text) {
    Label64->setText(text);
    Label64->show();
    Label64->adjustSize();
    Label64->move((Panel1->width() - Label64->width()) / 2,
                  (Panel1->height() - Label64->height()) / 2);
    Panel1->show();
    Panel1->raise();
}

// The port menu checks "Close" while no port is open; Load needs an open port.
void TForm1::EnableLoadWhenPortOpen() {
    N3->setEnabled(!N14->isChecked());
}

// Before unsaved changes are dropped the user may save them, drop them, or keep them and
// stay where he is. A cancelled or failed save keeps them too.
TForm1::UnsavedChanges TForm1::SaveChangesFirst() {
    if (!state.ModifiedFlag) {
        return UnsavedChanges::None;
    }
    switch (prompts.message({Utf8(kSaveChangesQuestion), Utf8(kQuestionCaption),
                             Prompts::Buttons::YesNoCancel, Prompts::Icon::Question})) {
        case Prompts::Answer::Yes:
            return SaveConfigFile() ? UnsavedChanges::Saved : UnsavedChanges::Kept;
        case Prompts::Answer::No:
            return UnsavedChanges::Discarded;
        default:
            return UnsavedChanges::Kept;
    }
}

void TForm1::N7Click() {
    SaveConfigFile();
}

// The changes lose their mark only when a file replaces them: after No, a cancelled open
// dialog leaves them in the window, unsaved, and the mark stays so closing still offers a save.
void TForm1::N6Click() {
    if (SaveChangesFirst() == UnsavedChanges::Kept) {
        return;
    }
    if (OpenConfigFile()) {
        state.ModifiedFlag = false;
    }
}

}  // namespace zr5
