#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "serial/line_snapshot.h"

namespace zr5 {

// The kernel's record rather than the C library's: only it holds a rate set by number.
struct LineSnapshot::Line {
    termios2 attributes{};
};

LineSnapshot LineSnapshot::Take(int fd) {
    LineSnapshot snapshot;
    auto line = std::make_unique<Line>();
    if (ioctl(fd, TCGETS2, &line->attributes) == 0) {
        snapshot.line_ = std::move(line);
    }
    return snapshot;
}

bool LineSnapshot::Restore(int fd) const {
    return line_ && ioctl(fd, TCSETS2, &line_->attributes) == 0;
}

LineSnapshot::LineSnapshot() = default;
LineSnapshot::~LineSnapshot() = default;
LineSnapshot::LineSnapshot(LineSnapshot&&) noexcept = default;
LineSnapshot& LineSnapshot::operator=(LineSnapshot&&) noexcept = default;

}  // namespace zr5
