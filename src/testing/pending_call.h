#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

namespace zr5 {

// A call that one thread hands to another and waits for, as a blocking queued call does, except
// that the waiting thread gives it up when its end is requested. So a window that ends the
// thread and waits for it never deadlocks on a call queued behind the window's own close: the
// call, once given up, never runs.
class PendingCall {
public:
    explicit PendingCall(std::function<void()> method) : method_(std::move(method)) {}

    // On the receiving thread: runs the method, unless the wait for it was given up.
    void Run();
    // On the handing thread: true once the method has run; false, at once, when `stop` is
    // requested before it started. A method already running is waited for in any case.
    bool Wait(std::stop_token stop);

private:
    enum class State { Queued, Running, Done, GivenUp };

    std::function<void()> method_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    State state_ = State::Queued;
};

}  // namespace zr5
