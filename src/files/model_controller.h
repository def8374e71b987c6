#pragma once

#include <QObject>

#include "files/file_controller.h"
#include "model/editor_state.h"

class QWidget;

namespace zr5 {

struct ModelWidgets {
    KeyFieldsWidgets Fields;
    ModelDisplayWidgets Model;
    QFrame* Panel1;
    // "開新檔案" 5170 and 6170, "轉換為..." 5170 and 6170, "16進制" and "ASCII".
    QAction *N51701, *N61701, *N51702, *N61702, *N161, *ASCII1;
};

// New configurations per panel model, converting to the other model, and the switch between
// hexadecimal and key-name display of the data bytes.
class ModelController : public QObject {
    Q_OBJECT

public:
    // `window` carries the caption; `files` offers the save of unsaved changes first.
    ModelController(EditorState& state, const ModelWidgets& widgets, FileController& files,
                    QWidget& window, QObject* parent = nullptr);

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
    ModelWidgets widgets_;
    FileController& files_;
    QWidget& window_;
};

}  // namespace zr5
