#pragma once

#include <functional>
#include <memory>

namespace zr5 {

// While this lives, the system's requests to stop (SIGTERM, SIGINT, SIGHUP on POSIX) run
// `stop` on the user-interface thread, once, instead of ending the program where it stands:
// a program killed there would leave its port's line as it had set it. One at a time.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct Watch;  // the platform's side, in stop_signals_posix.cpp or stop_signals_win.cpp
    std::unique_ptr<Watch> watch_;
};

}  // namespace zr5
