#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/editor_state.h"
#include "platform/qt_prompts.h"
#include "widgets/main_window_ui.h"

class QWidget;

namespace zr5 {

// The file name of a configuration that has not been saved yet.
inline const QString kNewFileName = QStringLiteral("NU.zr5");

// The File menu's Save and Open, the save offered before unsaved changes are dropped, the
// current file name in the window's caption, and the cover message that opening leaves.
class FileController : public QObject {
    Q_OBJECT

public:
    // `window` carries the caption.
    FileController(EditorState& state, Prompts& prompts, MainWindowUi& ui, QWidget& window,
                   QObject* parent = nullptr);

    // What became of unsaved changes once the user was asked about them (Kept: the command
    // must not go on).
    enum class UnsavedChanges { None, Saved, Discarded, Kept };
    UnsavedChanges SaveChangesFirst();
    // Answers whether it saved.
    bool SaveConfigFile();
    // Answers whether a file was chosen.
    bool OpenConfigFile();
    // Opens `fileName` as Open does once its dialog has chosen it; answers whether the file
    // could be read.
    bool OpenNamedFile(const QString& fileName);
    void ShowCoverMessage(const QString& text);
    // Makes `fileName` the current file name and shows it in the caption.
    void SetFileName(const QString& fileName);
    void N7Click();
    void N6Click();

    QString FileName;

signals:
    // A chosen file has been read and checked, whatever its tag.
    void fileOpened();

private:
    void TellUnreadable(const QString& path, const QString& reason);
    void ShowOpenedFile(const QString& path, const std::vector<std::uint8_t>& bytes);

    EditorState& state_;
    Prompts& prompts_;
    MainWindowUi& ui_;
    QWidget& window_;
};

}  // namespace zr5
