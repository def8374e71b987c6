/*
 * Keeps received bytes in a fixed array, with one mutex around the changes and copies and a
 * condition variable to wake waiting consumers. DrainInto moves bytes from the port into Append,
 * which raises the count and wakes the waiters; Take and Reset lower it again. The count changes
 * only under the mutex, and is atomic so that Count() can read it without locking.
 */
#include "serial/receive_buffer.h"

#include <algorithm>

namespace zr5 {

std::size_t ReceiveBuffer::Append(const std::uint8_t* data, std::size_t length) {
    std::size_t stored = 0;
    {
        const std::lock_guard lock(mutex_);
        const auto count = static_cast<std::size_t>(count_.load(std::memory_order_relaxed));
        // Stores only what still fits: with 4,090 bytes held and 10 arriving, 6 are kept.
        stored = std::min(length, kReceiveBufferSize - count);
        std::copy_n(data, stored, bytes_.begin() + static_cast<std::ptrdiff_t>(count));
        count_.store(static_cast<int>(count + stored), std::memory_order_release);
    }
    appended_.notify_all();
    return stored;
}

void ReceiveBuffer::Reset() {
    const std::lock_guard lock(mutex_);
    count_.store(0, std::memory_order_release);
}

bool ReceiveBuffer::WaitForCount(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Returns at once when enough bytes are already held; after a time-out the result is the
    // condition's last value.
    return appended_.wait_for(lock, timeout,
                              [&] { return count_.load(std::memory_order_relaxed) >= count; });
}

int ReceiveBuffer::WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                                   std::stop_token stop) const {
    std::unique_lock lock(mutex_);
    const auto arrivedOrRetired = [&] {
        return retired_ || count_.load(std::memory_order_relaxed) > seen;
    };
    if (quiet) {
        appended_.wait_for(lock, stop, *quiet, arrivedOrRetired);
    } else {
        appended_.wait(lock, stop, arrivedOrRetired);
    }
    // The count alone doesn't tell why the wait ended; a caller compares it with `seen`.
    return count_.load(std::memory_order_relaxed);
}

void ReceiveBuffer::Retire() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so a waiter that has just tested the condition can't go to sleep and
        // miss it.
        retired_ = true;
    }
    appended_.notify_all();
}

std::vector<std::uint8_t> ReceiveBuffer::Bytes(std::size_t maximum) const {
    const std::lock_guard lock(mutex_);
    const auto count = static_cast<std::size_t>(count_.load(std::memory_order_relaxed));
    const auto size = static_cast<std::ptrdiff_t>(std::min(maximum, count));
    return std::vector<std::uint8_t>(bytes_.begin(), bytes_.begin() + size);
}

std::vector<std::uint8_t> ReceiveBuffer::Take(std::size_t maximum) {
    const std::lock_guard lock(mutex_);
    const auto count = static_cast<std::size_t>(count_.load(std::memory_order_relaxed));
    const auto size = static_cast<std::ptrdiff_t>(std::min(maximum, count));
    std::vector<std::uint8_t> taken(bytes_.begin(), bytes_.begin() + size);
    // With 10 bytes held and a maximum of 4, bytes 4 to 9 move to places 0 to 5 and the count
    // falls to 6.
    std::copy(bytes_.begin() + size, bytes_.begin() + static_cast<std::ptrdiff_t>(count),
              bytes_.begin());
    count_.store(static_cast<int>(count) - static_cast<int>(size), std::memory_order_release);
    return taken;
}

void DrainInto(ReceiveBuffer& buffer, const ReadAvailableFunction& readAvailable) {
    std::array<std::uint8_t, kReadChunkSize> chunk;
    for (;;) {
        const std::size_t read = readAvailable(chunk.data(), chunk.size());
        if (read == 0) {
            return;
        }
        // Append's result is ignored: a full buffer drops the bytes, but the port's queue is still
        // emptied.
        buffer.Append(chunk.data(), std::min(read, chunk.size()));
    }
}

}  // namespace zr5
