#pragma once

#include <cstdint>

#include "serial/serial_port.h"

namespace zr5 {

// The port while the response monitor runs. Opening it reopens the port at the monitor's rate,
// eight data bits, no parity and one stop bit, unless its last open was at that rate already:
// then it keeps whatever settings it has.
void OpenMonitorPort(SerialPort& port, std::uint32_t baudRate);
// Once the monitor is done the port goes back to 19200 baud, eight data bits, no parity and one
// stop bit, unless its last open was with exactly these settings.
void RestorePortAfterMonitor(SerialPort& port);

}  // namespace zr5
