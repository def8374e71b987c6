#pragma once

#include <memory>

namespace zr5 {

// A terminal's line as the driver found it at open, so that the close gives it back as it was:
// every attribute the system keeps, a rate set by number included. Kept apart from <termios.h>
// because on Linux the whole line is the kernel's own record, whose header clashes with it.
class LineSnapshot {
public:
    // The line of the terminal now; an empty snapshot when the terminal does not tell.
    static LineSnapshot Take(int fd);

    LineSnapshot();
    ~LineSnapshot();
    LineSnapshot(LineSnapshot&&) noexcept;
    LineSnapshot& operator=(LineSnapshot&&) noexcept;

    // False when the snapshot is empty or the terminal refused the line.
    bool Restore(int fd) const;

private:
    struct Line;
    std::unique_ptr<Line> line_;
};

}  // namespace zr5
