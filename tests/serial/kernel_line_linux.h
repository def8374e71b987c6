#pragma once

#include <cstdint>

namespace zr5 {

// The line of an open terminal as the kernel keeps it (TCGETS2), which the C library's
// cfgetispeed does not show: it ignores the kernel's separate input rate.
struct KernelLine {
    std::uint32_t inputRate = 0;
    std::uint32_t outputRate = 0;
    // The input rate bits are clear or the same as the output rate bits.
    bool inputFollowsOutput = false;
    bool stickParity = false;
};

KernelLine ReadKernelLine(int fd);

// Leaves the terminal as an earlier user might have: stick parity on, and both rates set by
// number to `rate`, the input rate in its own bits.
bool LeaveStrayLineState(int fd, std::uint32_t rate);

}  // namespace zr5
