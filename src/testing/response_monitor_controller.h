#pragma once

#include <QObject>

#include "model/editor_state.h"
#include "serial/serial_port.h"
#include "widgets/main_window_ui.h"

namespace zr5 {

class TForm3;
class TForm6;

// The hidden menu item "測試": opens the response monitor `monitor` on the program's port,
// with the key table and the hidden baud list of the main window.
class ResponseMonitorController : public QObject {
    Q_OBJECT

public:
    ResponseMonitorController(const EditorState& state, const MainWindowUi& ui, SerialPort& port,
                              TForm3& monitor, TForm6& lineSettings, QObject* parent = nullptr);

    void N9Click();

private:
    TForm3& form3_;
};

}  // namespace zr5
