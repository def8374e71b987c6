#include "testing/monitor_port.h"

namespace zr5 {

void OpenMonitorPort(SerialPort& port, std::uint32_t baudRate) {
    if (baudRate != port.BaudRate()) {
        port.CloseSerial();
        port.OpenSerial(baudRate, 8, Parity::None, StopBits::One);
    }
}

void RestorePortAfterMonitor(SerialPort& port) {
    if (port.BaudRate() != kEditorPortSettings.baudRate) {
        port.CloseSerial();
        port.OpenSerial(kEditorPortSettings);
    }
}

}  // namespace zr5
