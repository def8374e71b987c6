#pragma once

#include <QObject>
#include <cstdint>

#include "serial/serial_link.h"
#include "serial/serial_port.h"
#include "testing/response_monitor_window.h"
#include "widgets/made_on_first_use.h"

class QAction;

namespace zr5 {

// The main window's widgets the monitor's controller works with.
struct ResponseMonitorWidgets {
    QAction* N9;
};

// The hidden menu item "測試": opens the response monitor `monitor`, and keeps the program's
// port for it while it runs.
class ResponseMonitorController : public QObject, public MonitorPort {
    Q_OBJECT

public:
    ResponseMonitorController(const ResponseMonitorWidgets& widgets,
                              MadeOnFirstUse<TForm3>& monitor, SerialPort& port,
                              QObject* parent = nullptr);

    void N9Click();

    Link& OpenForMonitor(std::uint32_t baudRate) override;
    void Reopen(const SerialSettings& settings) override;
    void Restore() override;

private:
    MadeOnFirstUse<TForm3>& form3_;
    SerialPort& port_;
    SerialLink link_{port_};
};

}  // namespace zr5
