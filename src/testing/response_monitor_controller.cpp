#include "testing/response_monitor_controller.h"

#include "testing/response_monitor_window.h"

namespace zr5 {

ResponseMonitorController::ResponseMonitorController(const EditorState& state,
                                                     const MainWindowUi& ui, SerialPort& port,
                                                     TForm3& monitor, TForm6& lineSettings,
                                                     QObject* parent)
    : QObject(parent), form3_(monitor) {
    form3_.SetMonitor(port, state, *ui.ComboBox1, lineSettings);
    connect(ui.N9, &QAction::triggered, this, &ResponseMonitorController::N9Click);
}

void ResponseMonitorController::N9Click() {
    form3_.exec();
}

}  // namespace zr5
