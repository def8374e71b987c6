/*
 * Picks the device path for a port number, reading the environment at each call; COM1 falls back
 * to /dev/ttyS0.
 */
#include <cstdlib>

#include "serial/port_name.h"

namespace zr5 {

std::string PortDevicePath(int portNumber) {
    const std::string variable = "ZR5_" + PortName(portNumber);
    if (const char* path = std::getenv(variable.c_str()); path != nullptr && *path != '\0') {
        return path;
    }
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

}  // namespace zr5
