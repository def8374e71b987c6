#pragma once

#include <QObject>

#include "files/file_controller.h"
#include "model/editor_state.h"
#include "widgets/main_window_ui.h"

class QWidget;

namespace zr5 {

// Shows the picture and the controls of a panel model (5170, 6170; any other value shows the
// 5170 panel). Always hides the marker.
void ModelDisplay(MainWindowUi& ui, int model);

// New configurations per panel model, converting to the other model, and the switch between
// hexadecimal and key-name display of the data bytes.
class ModelController : public QObject {
    Q_OBJECT

public:
    // `window` carries the caption; `files` offers the save of unsaved changes first.
    ModelController(EditorState& state, MainWindowUi& ui, FileController& files, QWidget& window,
                    QObject* parent = nullptr);

    void KeyColours(int model);
    void NewFile(int model);
    void ConvertModel(int model);
    void SwitchDisplayMode(int asciiMode);
    void ShowDisplayModeChecks();
    void N51701Click();
    void N61701Click();
    void N51702Click();
    void N61702Click();
    void N161Click();
    void ASCII1Click();

signals:
    void newFileMade();

private:
    EditorState& state_;
    MainWindowUi& ui_;
    FileController& files_;
    QWidget& window_;
};

}  // namespace zr5
