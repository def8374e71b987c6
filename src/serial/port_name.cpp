/*
 * Forms a port's name from its number, without checking the range.
 */
#include "serial/port_name.h"

namespace zr5 {

std::string PortName(int portNumber) {
    return "COM" + std::to_string(portNumber);
}

}  // namespace zr5
