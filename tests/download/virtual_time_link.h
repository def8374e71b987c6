#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "serial/link.h"
#include "serial/receive_buffer.h"

namespace zr5 {

// A link and its clock on virtual time, so that an exchange with its pauses and time-outs runs
// without a port and without waiting. What the far side sends lands in the driver's own
// receive buffer when a pause or a wait carries virtual time past its moment. Resets, flushes,
// pauses and waits go into one log in call order, a run of polling pauses as a single "poll".
class VirtualTimeLink : public Link, public Clock {
public:
    explicit VirtualTimeLink(std::uint32_t startTicks = 1000) : now_(startTicks) {}

    // Whether the link can block until bytes arrive: a wait then carries virtual time to the
    // moment enough bytes have landed or to its end, and goes into the log as "wait <ms>".
    bool blocks = false;
    std::vector<std::string> log;

    // The far side sends; the bytes land `delayMs` from now.
    void FarSends(std::vector<std::uint8_t> bytes, int delayMs) {
        pending_.push_back({now_ + static_cast<std::uint32_t>(delayMs), std::move(bytes)});
    }
    // Every byte sent, in order.
    const std::vector<std::uint8_t>& Wire() const { return wire_; }
    bool AllLanded() const { return pending_.empty(); }

    bool SendBytes(std::span<const std::uint8_t> bytes) override {
        wire_.insert(wire_.end(), bytes.begin(), bytes.end());
        return true;
    }
    int ReceivedCount() const override { return buffer_.Count(); }
    std::vector<std::uint8_t> ReceivedBytes() const override { return buffer_.Bytes(); }
    bool CanWaitForCount() const override { return blocks; }
    bool WaitForCount(int count, std::chrono::milliseconds timeout) override {
        if (!blocks) {
            return Link::WaitForCount(count, timeout);
        }
        log.push_back("wait " + std::to_string(timeout.count()));
        CarryTime(count, now_ + static_cast<std::uint32_t>(timeout.count()));
        return buffer_.Count() >= count;
    }
    // Nothing but the far side's script can bring bytes, so a wait without a quiet time ends
    // once the script is spent.
    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token) override {
        std::optional<std::uint32_t> end;
        if (quiet) {
            end = now_ + static_cast<std::uint32_t>(quiet->count());
        }
        CarryTime(seen + 1, end);
        return buffer_.Count();
    }
    std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum) override {
        return buffer_.Take(maximum);
    }
    void ResetReceivedCount() override {
        buffer_.Reset();
        log.push_back("reset");
    }
    void FlushPort() override { log.push_back("flush"); }

    void Sleep(int milliseconds) override {
        if (milliseconds != 1) {
            log.push_back("sleep " + std::to_string(milliseconds));
        } else if (log.empty() || log.back() != "poll") {
            log.push_back("poll");
        }
        now_ += static_cast<std::uint32_t>(milliseconds);
        Land();
    }
    std::uint32_t GetTickCount() override { return now_; }

private:
    struct Pending {
        std::uint32_t due;
        std::vector<std::uint8_t> bytes;
    };

    // Signed distance, so that moments keep their order across the wrap of the tick count.
    static bool IsBefore(std::uint32_t a, std::uint32_t b) {
        return static_cast<std::int32_t>(a - b) < 0;
    }

    std::optional<std::uint32_t> NextLanding() const {
        std::optional<std::uint32_t> next;
        for (const Pending& p : pending_) {
            if (!next || IsBefore(p.due, *next)) {
                next = p.due;
            }
        }
        return next;
    }

    // To the moments bytes land until `count` are held, or to `end` when they are not by then;
    // without an end, until nothing is left to land.
    void CarryTime(int count, std::optional<std::uint32_t> end) {
        while (buffer_.Count() < count) {
            const std::optional<std::uint32_t> next = NextLanding();
            if (next && (!end || !IsBefore(*end, *next))) {
                now_ = *next;
            } else if (end) {
                now_ = *end;
            } else {
                return;
            }
            Land();
            if (end && now_ == *end) {
                return;
            }
        }
    }

    // In the order of their moments, whatever order they were sent in.
    void Land() {
        for (std::optional<std::uint32_t> next = NextLanding(); next && !IsBefore(now_, *next);
             next = NextLanding()) {
            const auto due = std::find_if(pending_.begin(), pending_.end(),
                                          [&](const Pending& p) { return p.due == *next; });
            buffer_.Append(due->bytes.data(), due->bytes.size());
            pending_.erase(due);
        }
    }

    std::uint32_t now_;
    std::vector<Pending> pending_;
    std::vector<std::uint8_t> wire_;
    ReceiveBuffer buffer_;
};

}  // namespace zr5
