/*
 * Reads a terminal's output speed through the termios2 ioctl, giving 0 on failure.
 */
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "terminal_rate_linux.h"

namespace zr5 {

std::uint32_t TerminalOutputRate(int fd) {
    termios2 attributes{};
    if (ioctl(fd, TCGETS2, &attributes) != 0) {
        return 0;
    }
    return attributes.c_ospeed;
}

}  // namespace zr5
