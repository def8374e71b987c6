/*
 * Puts the Win32 device prefix before the port's name.
 */
#include "serial/port_name.h"

namespace zr5 {

std::string PortDevicePath(int portNumber) {
    return "\\\\.\\" + PortName(portNumber);
}

}  // namespace zr5
