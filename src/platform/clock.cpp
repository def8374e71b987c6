/*
 * Real sleep and tick count from the standard library.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace zr5 {

void SystemClock::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t SystemClock::GetTickCount() {
    // A monotonic clock, so wall-clock changes don't matter; the cast wraps about every 49.7 days.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace zr5
