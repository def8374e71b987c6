#pragma once

#include <memory>

#include "app/main_window.h"
#include "editor/key_fields_widgets.h"
#include "files/file_controller.h"
#include "files/model_controller.h"
#include "model/line_settings.h"
#include "platform/qt_scripted_prompts.h"
#include "serial/port_menu_controller.h"
#include "serial/qt_serial_reporter.h"
#include "serial/serial_port.h"
#include "window_controls.h"

namespace zr5::testing {

// The program's serial port as the entry holds it, for a window under test: its messages go
// through the test's prompts.
struct TestPort {
    explicit TestPort(Prompts& prompts) : reporter(prompts) {}

    QtSerialReporter reporter;
    SerialPort port{reporter};
};

// The main window on a port of its own. The port is a base constructed before the window and
// destroyed after it, as the program entry declares them, so it outlives every exchange. It
// is opened on COM1 only when the test has pointed ZR5_COM1 somewhere (at a virtual panel,
// say); otherwise it stays closed, and no test depends on the machine's own serial ports.
class TestWindow : private TestPort, public TForm1 {
public:
    explicit TestWindow(Prompts& prompts)
        : TestPort(prompts), TForm1(prompts, OpenedWhenNamed(TestPort::port)) {}

    using TestPort::port;

    FileController& files() { return *findChild<FileController*>(); }
    ModelController& models() { return *findChild<ModelController*>(); }
    PortMenuController& portMenu() { return *findChild<PortMenuController*>(); }

private:
    static SerialPort& OpenedWhenNamed(SerialPort& port) {
        if (!qEnvironmentVariableIsEmpty("ZR5_COM1")) {
            port.OpenSerial(kEditorPortSettings);
        }
        return port;
    }
};

inline std::unique_ptr<TestWindow> MakeTestWindow(Prompts& prompts) {
    return std::make_unique<TestWindow>(prompts);
}

}  // namespace zr5::testing
