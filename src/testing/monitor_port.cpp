#include "testing/monitor_port.h"

namespace zr5 {

void OpenMonitorPort(SerialPort& port, std::uint32_t baudRate) {
    if (baudRate != port.BaudRate()) {
        port.CloseSerial();
        port.OpenSerial(baudRate, 8, Parity::None, StopBits::One);
    }
}

// The rate alone is not enough: a port left at 19200 with another parity or stop bits would
// garble the next download's frames.
void RestorePortAfterMonitor(SerialPort& port) {
    const SerialRecord& last = port.Record();
    const SerialSettings lastSettings{.baudRate = last.baudRate,
                                      .dataBits = last.dataBits,
                                      .parity = last.parity,
                                      .stopBits = last.stopBits};
    if (lastSettings != kEditorPortSettings) {
        port.CloseSerial();
        port.OpenSerial(kEditorPortSettings);
    }
}

}  // namespace zr5
