#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace zr5 {

// The serial port as an exchange with the panel sees it: bytes out, and a receive buffer that a
// background reader fills while the exchange polls its count. Implementations must let the
// exchange run on a thread other than the one that owns the port.
class Link {
public:
    virtual ~Link() = default;
    // False when the write failed at once.
    virtual bool SendBytes(std::span<const std::uint8_t> bytes) = 0;
    virtual int ReceivedCount() const = 0;
    // Bytes 0 to count - 1 as one consistent copy.
    virtual std::vector<std::uint8_t> ReceivedBytes() const = 0;
    // Whether WaitForCount can block until bytes arrive. A link that cannot is polled.
    virtual bool CanWaitForCount() const { return false; }
    // Blocks until at least `count` bytes have been received since the last reset or `timeout`
    // has passed; true when they have. Without CanWaitForCount it only looks.
    virtual bool WaitForCount(int count, std::chrono::milliseconds) {
        return ReceivedCount() >= count;
    }
    // Starts a fresh answer: the next bytes received are stored from index 0.
    virtual void ResetReceivedCount() = 0;
    // Waits until every byte written has left the port.
    virtual void FlushPort() = 0;
};

}  // namespace zr5
