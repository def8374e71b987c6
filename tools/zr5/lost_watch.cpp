/*
 * Turns the port's lost notification into a flag under a mutex, which the waits check together
 * with their stop token.
 */
#include "lost_watch.h"

namespace zr5::tool {

LostWatch::LostWatch(SerialPort& port) : port_(port) {
    port_.SetLostListener([this] {
        {
            std::lock_guard lock(mutex_);
            lost_ = true;
        }
        changed_.notify_all();
    });
}

LostWatch::~LostWatch() {
    // The listener captures this watch, so it must not stay with the port.
    port_.SetLostListener({});
}

bool LostWatch::WaitUntil(std::chrono::steady_clock::time_point moment, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    const bool lost = changed_.wait_until(lock, stop, moment, [this] { return lost_; });
    // The wait returns only the flag's value, so a stop is asked for separately.
    return !lost && !stop.stop_requested();
}

void LostWatch::WaitForEnd(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, stop, [this] { return lost_; });
}

}  // namespace zr5::tool
