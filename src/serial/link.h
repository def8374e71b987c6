#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "model/line_settings.h"

namespace zr5 {

// The serial port as an exchange with the far side sees it: bytes out, and a receive buffer that
// a background reader fills while the exchange polls its count or waits on it. The download, the
// response monitor and the test transmission all work the port through it, so each can run on
// virtual time or a simulated line as well. Implementations must let the exchange run on a
// thread other than the one that owns the port.
class Link {
public:
    virtual ~Link() = default;
    // False when the write failed at once.
    virtual bool SendBytes(std::span<const std::uint8_t> bytes) = 0;
    virtual int ReceivedCount() const = 0;
    // Bytes 0 to count - 1 as one consistent copy.
    virtual std::vector<std::uint8_t> ReceivedBytes() const = 0;
    // The first `maximum` bytes held, taken out: what arrived after them stays counted, so a
    // reader that takes a burst loses nothing that came in behind it.
    virtual std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum) = 0;
    // Whether WaitForCount can block until bytes arrive. A link that cannot is polled.
    virtual bool CanWaitForCount() const { return false; }
    // Blocks until at least `count` bytes have been received since the last reset or `timeout`
    // has passed; true when they have. Without CanWaitForCount it only looks.
    virtual bool WaitForCount(int count, std::chrono::milliseconds) {
        return ReceivedCount() >= count;
    }
    // Blocks until more than `seen` bytes are held, until `quiet` has passed when one is given,
    // until the port lets go of its buffer (a reopen) or until `stop` is requested; returns the
    // count then.
    virtual int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                                std::stop_token stop) = 0;
    // Starts a fresh answer: the next bytes received are stored from index 0.
    virtual void ResetReceivedCount() = 0;
    // Waits until every byte written has left the port.
    virtual void FlushPort() = 0;
};

// A port whose user changes its line settings by closing it and opening it again.
class LineSwitch {
public:
    virtual ~LineSwitch() = default;
    virtual void CloseLine() = 0;
    virtual void OpenLine(const SerialSettings& settings) = 0;
};

}  // namespace zr5
