/*
 * One state under the mutex settles the race between Run and Wait: whichever moves it out of
 * Queued first wins.
 */
#include "testing/pending_call.h"

namespace zr5 {

void PendingCall::Run() {
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::Queued) {
            return;
        }
        state_ = State::Running;
    }
    method_();
    {
        const std::lock_guard lock(mutex_);
        state_ = State::Done;
    }
    changed_.notify_all();
}

bool PendingCall::Wait(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, stop, [this] { return state_ == State::Done; });
    if (state_ == State::Queued) {
        state_ = State::GivenUp;
        return false;
    }
    // No stop token here: the method has started and may still use what its caller owns.
    changed_.wait(lock, [this] { return state_ == State::Done; });
    return true;
}

}  // namespace zr5
