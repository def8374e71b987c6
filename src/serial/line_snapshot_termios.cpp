/*
 * Keeps a terminal's attributes through the portable termios calls. When tcgetattr fails, the
 * snapshot stays without a line, and Restore answers false without touching the terminal;
 * otherwise TCSANOW applies the saved attributes at once.
 */
#include <termios.h>

#include "serial/line_snapshot.h"

namespace zr5 {

struct LineSnapshot::Line {
    termios attributes{};
};

LineSnapshot LineSnapshot::Take(int fd) {
    LineSnapshot snapshot;
    auto line = std::make_unique<Line>();
    if (tcgetattr(fd, &line->attributes) == 0) {
        snapshot.line_ = std::move(line);
    }
    return snapshot;
}

bool LineSnapshot::Restore(int fd) const {
    return line_ && tcsetattr(fd, TCSANOW, &line_->attributes) == 0;
}

LineSnapshot::LineSnapshot() = default;
LineSnapshot::~LineSnapshot() = default;
LineSnapshot::LineSnapshot(LineSnapshot&&) noexcept = default;
LineSnapshot& LineSnapshot::operator=(LineSnapshot&&) noexcept = default;

}  // namespace zr5
