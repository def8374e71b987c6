/*
 * Runs the monitor window modally and works the program's port for it: OpenForMonitor as it opens,
 * Reopen on changed settings, Restore once its thread has ended.
 */
#include "testing/response_monitor_controller.h"

#include <QAction>

#include "testing/monitor_port.h"

namespace zr5 {

ResponseMonitorController::ResponseMonitorController(const ResponseMonitorWidgets& widgets,
                                                     MadeOnFirstUse<TForm3>& monitor,
                                                     SerialPort& port, QObject* parent)
    : QObject(parent), form3_(monitor), port_(port) {
    connect(widgets.N9, &QAction::triggered, this, &ResponseMonitorController::N9Click);
}

void ResponseMonitorController::N9Click() {
    form3_->exec();
}

Link& ResponseMonitorController::OpenForMonitor(std::uint32_t baudRate) {
    OpenMonitorPort(port_, baudRate);
    return link_;
}

// Unlike OpenForMonitor this reopens even at an unchanged rate, so that new parity or stop bits
// take effect.
void ResponseMonitorController::Reopen(const SerialSettings& settings) {
    port_.CloseSerial();
    port_.OpenSerial(settings);
}

void ResponseMonitorController::Restore() {
    RestorePortAfterMonitor(port_);
}

}  // namespace zr5
