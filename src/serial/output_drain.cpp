#include "serial/output_drain.h"

#include <algorithm>
#include <thread>

namespace zr5 {

namespace {

// Short enough that the wait ends soon after the queue does when the rate is not known.
constexpr std::chrono::microseconds kShortestPause{500};

}  // namespace

std::chrono::microseconds CharacterTime(const SerialSettings& settings) {
    if (settings.baudRate == 0) {
        return std::chrono::microseconds{0};
    }
    const unsigned bits = 1U + settings.dataBits + (settings.parity == Parity::None ? 0U : 1U) +
                          (settings.stopBits == StopBits::Two ? 2U : 1U);
    // Rounded up, so that a pause never ends before its characters have gone.
    return std::chrono::microseconds{(bits * 1'000'000ULL + settings.baudRate - 1) /
                                     settings.baudRate};
}

bool WaitForEmptyOutput(const QueuedOutput& queued, std::chrono::microseconds characterTime,
                        std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::optional<std::size_t> left = queued();
        if (!left) {
            return false;
        }
        if (*left == 0) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        const std::chrono::microseconds onTheWire =
            std::max(characterTime * static_cast<std::int64_t>(*left), kShortestPause);
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(onTheWire, deadline - now));
    }
}

}  // namespace zr5
