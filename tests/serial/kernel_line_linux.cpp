/*
 * Reads and sets an open terminal's line through termios2, which holds both rates as plain numbers
 * beside the rate codes in c_cflag.
 */
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "kernel_line_linux.h"

namespace zr5 {

KernelLine ReadKernelLine(int fd) {
    termios2 attributes{};
    if (ioctl(fd, TCGETS2, &attributes) != 0) {
        return {};
    }
    const tcflag_t outputBits = attributes.c_cflag & CBAUD;
    const tcflag_t inputBits = (attributes.c_cflag >> IBSHIFT) & CBAUD;
    return {.inputRate = attributes.c_ispeed,
            .outputRate = attributes.c_ospeed,
            .inputFollowsOutput = inputBits == 0 || inputBits == outputBits,
            .stickParity = (attributes.c_cflag & CMSPAR) != 0};
}

bool LeaveStrayLineState(int fd, std::uint32_t rate) {
    termios2 attributes{};
    if (ioctl(fd, TCGETS2, &attributes) != 0) {
        return false;
    }
    // Both rate fields are cleared first, because BOTHER is ORed in and leftover bits would form
    // another code. With BOTHER in each field the kernel takes the rates from c_ispeed and
    // c_ospeed.
    attributes.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    attributes.c_cflag |= CMSPAR | BOTHER | (BOTHER << IBSHIFT);
    attributes.c_ispeed = rate;
    attributes.c_ospeed = rate;
    return ioctl(fd, TCSETS2, &attributes) == 0;
}

}  // namespace zr5
