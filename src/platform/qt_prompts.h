#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

class QWidget;

namespace zr5 {

// Message boxes and file dialogs. The window code asks through this seam, so tests answer
// for the user instead of a modal box.
class Prompts {
public:
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Answer { Ok, Yes, No, Cancel };

    struct Message {
        QString text;
        QString caption;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
    };

    struct FileDialog {
        QString filter;         // in the "Description|*.ext" form of the file dialogs
        QString defaultSuffix;  // added to a name typed without an extension
        QString fileName;       // preset name
    };

    virtual ~Prompts() = default;
    virtual Answer message(const Message& message) = 0;
    // The chosen file's path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileDialog& dialog) = 0;
    virtual std::optional<QString> saveFile(const FileDialog& dialog) = 0;
};

// The real prompts: Qt's message boxes and file dialogs, owned by `parent`.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    Answer message(const Message& message) override;
    std::optional<QString> openFile(const FileDialog& dialog) override;
    std::optional<QString> saveFile(const FileDialog& dialog) override;

private:
    std::optional<QString> RunFileDialog(const FileDialog& dialog, QFileDialog::AcceptMode mode);

    QWidget* parent_;
};

// "Description|*.ext" becomes "Description (*.ext)".
QString QtFileFilter(const QString& filter);
// A name typed without an extension receives the default one, as in the real dialog.
QString WithDefaultSuffix(const QString& path, const QString& suffix);

}  // namespace zr5
