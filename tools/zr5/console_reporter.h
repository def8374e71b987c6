#pragma once

#include <atomic>
#include <mutex>
#include <string_view>

#include "serial/serial_reporter.h"

namespace zr5::tool {

// The serial driver's messages on a terminal: each on standard error as a "zr5: " line. The
// driver's diagnostic lines (one per write) would only bury them, so they are dropped. Safe to
// call from the watch thread.
class ConsoleReporter final : public SerialReporter {
public:
    void ShowMessage(std::string_view text, Icon icon) override;
    void DebugLine(std::string_view) override {}

    // While muted, messages are dropped: the tool says itself, with the system's reason, what
    // the driver's message boxes about a failed open would say.
    void SetMuted(bool muted) { muted_ = muted; }

private:
    std::atomic<bool> muted_{false};
    std::mutex mutex_;
};

}  // namespace zr5::tool
