#include "platform/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

namespace zr5 {

namespace {

QMessageBox::Icon ToQtIcon(Prompts::Icon icon) {
    switch (icon) {
        case Prompts::Icon::Information:
            return QMessageBox::Information;
        case Prompts::Icon::Warning:
            return QMessageBox::Warning;
        case Prompts::Icon::Error:
            return QMessageBox::Critical;
        case Prompts::Icon::Question:
            return QMessageBox::Question;
        case Prompts::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(Prompts::Buttons buttons) {
    switch (buttons) {
        case Prompts::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Prompts::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Prompts::Buttons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

Prompts::Answer FromQtButton(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return Prompts::Answer::Yes;
        case QMessageBox::No:
            return Prompts::Answer::No;
        case QMessageBox::Cancel:
            return Prompts::Answer::Cancel;
        default:
            return Prompts::Answer::Ok;
    }
}

// Beside its text, a title bar holds the window's icon and its buttons.
constexpr int kTitleBarButtonsRoom = 120;

// A box sizes itself to its text and buttons. The window system titles a box without a caption
// with the program's name, which a short message would cut short, so the box is made wide
// enough for the title it will show.
void MakeRoomForTitle(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const QString shown = caption.isEmpty() ? QCoreApplication::applicationName() : caption;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(shown) + kTitleBarButtonsRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    }
    return filters.join(QStringLiteral(";;"));
}

// The rule of Qt's own file dialog, so that scripted answers complete names as the real one does.
QString WithDefaultSuffix(const QString& path, const QString& suffix) {
    const QFileInfo info(path);
    if (suffix.isEmpty() || info.isDir() || info.fileName().contains('.')) {
        return path;
    }
    return path + '.' + suffix;
}

Prompts::Answer QtPrompts::message(const Message& message) {
    QMessageBox box(ToQtIcon(message.icon), message.caption, message.text,
                    ToQtButtons(message.buttons), parent_);
    MakeRoomForTitle(box, message.caption);
    return FromQtButton(box.exec());
}

std::optional<QString> QtPrompts::openFile(const FileDialog& dialog) {
    return RunFileDialog(dialog, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPrompts::saveFile(const FileDialog& dialog) {
    return RunFileDialog(dialog, QFileDialog::AcceptSave);
}

// The dialog itself completes a name typed without an extension, so what it checks and
// returns is the completed name.
std::optional<QString> QtPrompts::RunFileDialog(const FileDialog& dialog,
                                                QFileDialog::AcceptMode mode) {
    QFileDialog box(parent_);
    box.setAcceptMode(mode);
    box.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                    : QFileDialog::ExistingFile);
    box.setNameFilters(QtFileFilter(dialog.filter).split(QStringLiteral(";;")));
    box.setDefaultSuffix(dialog.defaultSuffix);
    // The editor's save dialog never asks before replacing a file.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    if (!dialog.fileName.isEmpty()) {
        box.selectFile(dialog.fileName);
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return box.selectedFiles().constFirst();
}

}  // namespace zr5
