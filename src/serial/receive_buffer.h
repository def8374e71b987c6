#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace zr5 {

inline constexpr std::size_t kReceiveBufferSize = 4096;
inline constexpr std::size_t kReadChunkSize = 80;

// The bytes received since the consumer last reset the count, in arrival order. The watch
// thread appends; a consumer polls Count(), copies the bytes below it and resets the count to
// start a fresh answer. Appending, copying and resetting exclude each other, so a consumer
// never sees a byte below the count half written. Bytes that arrive when the buffer is full
// are dropped: the first 4,096 bytes of an answer are the ones a consumer can use.
class ReceiveBuffer {
public:
    // Returns how many of the bytes were stored.
    std::size_t Append(const std::uint8_t* data, std::size_t length);
    int Count() const { return count_.load(std::memory_order_acquire); }
    void Reset();
    // Blocks until at least `count` bytes are held or `timeout` has passed; true when they
    // are. Every append wakes the waiters, so a consumer learns of an answer as it lands
    // instead of at its next poll.
    bool WaitForCount(int count, std::chrono::milliseconds timeout) const;
    // Blocks until more than `seen` bytes are held, until `quiet` has passed when one is given,
    // until the buffer is retired or until `stop` is requested, and returns the count then. A
    // consumer that waits without `quiet` costs nothing while the line is idle.
    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token stop) const;
    // Wakes every waiter, now and later: the port let go of this buffer, and what a waiter
    // waits for will arrive in another one.
    void Retire();
    // The first `maximum` bytes received, or all of them when fewer have arrived.
    std::vector<std::uint8_t> Bytes(std::size_t maximum = kReceiveBufferSize) const;
    // Bytes(maximum), taken out: the bytes after them move to the front and stay counted, so a
    // consumer that is done with some bytes loses none that arrived after them.
    std::vector<std::uint8_t> Take(std::size_t maximum);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable_any appended_;
    std::atomic<int> count_{0};
    bool retired_ = false;
    std::array<std::uint8_t, kReceiveBufferSize> bytes_{};
};

// Reads what the port has queued, at most one chunk at a time, until a read returns nothing.
using ReadAvailableFunction =
    std::function<std::size_t(std::uint8_t* destination, std::size_t maximum)>;
void DrainInto(ReceiveBuffer& buffer, const ReadAvailableFunction& readAvailable);

}  // namespace zr5
