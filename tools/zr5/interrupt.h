#pragma once

#include <memory>
#include <stop_token>

namespace zr5::tool {

// Ctrl-C for as long as this lives: instead of ending the program at once, the first Ctrl-C
// (SIGINT, SIGTERM or SIGHUP on POSIX, a console control event on Windows) requests a stop through
// Token(), so that a command can end its exchange cleanly and close the port. One at a time.
class InterruptStop {
public:
    InterruptStop();
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

    std::stop_token Token() const { return source_.get_token(); }
    bool Requested() const { return source_.stop_requested(); }

private:
    struct Watch;  // the platform's side, in interrupt_posix.cpp or interrupt_win.cpp
    std::stop_source source_;
    std::unique_ptr<Watch> watch_;
};

}  // namespace zr5::tool
