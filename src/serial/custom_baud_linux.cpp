/*
 * Sets a numeric baud rate through Linux's termios2 ioctls.
 */
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "serial/custom_baud.h"

namespace zr5 {

bool SetCustomBaudRate(int fd, std::uint32_t baudRate) {
    termios2 attributes{};
    // Reading first preserves the other terminal settings.
    if (ioctl(fd, TCGETS2, &attributes) != 0) {
        return false;
    }
    // BOTHER selects the numeric speed fields; the shifted bits cover input.
    attributes.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    attributes.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    attributes.c_ispeed = baudRate;
    attributes.c_ospeed = baudRate;
    return ioctl(fd, TCSETS2, &attributes) == 0;
}

}  // namespace zr5
