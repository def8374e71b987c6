/*
 * Turns a lost port and a stop request into early ends of the two waits, through one condition
 * variable.
 */
#include "port_session.h"

#include "exit_codes.h"
#include "port_option.h"

namespace zr5::tool {

PortSession::PortSession() {
    port_.SetLostListener([this] {
        {
            std::lock_guard lock(mutex_);
            lost_ = true;
        }
        changed_.notify_all();
    });
}

// Unhooks the listener first: mutex_ and changed_ are destroyed before port_, so a late call would
// use dead members.
PortSession::~PortSession() {
    port_.SetLostListener({});
}

std::optional<PortSession::Failure> PortSession::Open(const std::string& name,
                                                      const SerialSettings& settings) {
    if (const auto wrong = SelectPortByName(port_, name)) {
        return Failure{kExitTrouble, *wrong};
    }
    if (const auto failure = OpenSelectedPort(port_, reporter_, settings)) {
        return Failure{kExitPortError, *failure};
    }
    return std::nullopt;
}

bool PortSession::WaitUntil(std::chrono::steady_clock::time_point moment) {
    const std::stop_token stop = StopToken();
    std::unique_lock lock(mutex_);
    const bool lost = changed_.wait_until(lock, stop, moment, [this] { return lost_; });
    // The wait returns the predicate, which is false both at the deadline and on a stop, so the
    // token tells the two apart.
    return !lost && !stop.stop_requested();
}

void PortSession::WaitForEnd() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, StopToken(), [this] { return lost_; });
}

}  // namespace zr5::tool
