#pragma once

namespace zr5 {

// Lets one thread end another's waits on file descriptors: a wait returns as soon as Wake()
// has been called, and every wait after it returns at once.
class WakePipe {
public:
    // Throws std::system_error when no pipe can be made.
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    void Wake();

    enum class Outcome { Ready, TimedOut, Woken };
    // Waits until fd is ready for `events` (poll(2) flags) or timeoutMs pass (-1 for ever).
    // A negative fd waits for the time alone. A failure of poll(2) itself counts as Woken.
    Outcome Wait(int fd, short events, int timeoutMs) const;

private:
    int read_ = -1;
    int write_ = -1;
};

}  // namespace zr5
