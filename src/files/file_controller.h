#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "editor/key_fields_widgets.h"
#include "model/editor_state.h"
#include "platform/qt_prompts.h"
#include "widgets/picture_box.h"

class QFrame;
class QWidget;

namespace zr5 {

// What tells the panel model apart: the panel pictures 5170 and 6170, the marker, and the
// relay action list with its caption, which only the 5170 has.
struct ModelDisplayWidgets {
    PictureBox *Image2, *Image5, *Image3;
    ComboBox* ComboBox2;
    QLabel* Label3;
};

// Shows the picture and the controls of a panel model (5170, 6170; any other value shows the
// 5170 panel). Always hides the marker. Opening a file and the model commands both call it.
void ModelDisplay(const ModelDisplayWidgets& widgets, int model);

struct FileWidgets {
    KeyFieldsWidgets Fields;
    ModelDisplayWidgets Model;
    // The cover and its message.
    QFrame* Panel1;
    QLabel* Label64;
    // "開啟舊檔" and "儲存檔案".
    QAction *N6, *N7;
};

// The file name of a configuration that has not been saved yet.
inline const QString kNewFileName = QStringLiteral("NU.zr5");

// The File menu's Save and Open, the save offered before unsaved changes are dropped, the
// current file name in the window's caption, and the cover message that opening leaves.
class FileController : public QObject {
    Q_OBJECT

public:
    // `window` carries the caption.
    FileController(EditorState& state, Prompts& prompts, const FileWidgets& widgets,
                   QWidget& window, QObject* parent = nullptr);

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
    FileWidgets widgets_;
    QWidget& window_;
};

}  // namespace zr5
