#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "serial/link.h"

namespace zr5::tool {

// A download's transcript: one line per frame sent and per chunk of bytes received, each with
// its time in milliseconds since the transcript began. Lines come from the exchange's thread
// and the port's watch thread, each written whole.
class Transcript {
public:
    ~Transcript();

    // Nothing, or the system's reason the file could not be created.
    std::optional<std::string> Create(const std::string& path);

    void Note(std::string_view text);  // a line beginning with "#"
    using Moment = std::chrono::steady_clock::time_point;
    // `handedOver`: when the bytes went to the port.
    void Sent(std::span<const std::uint8_t> bytes, bool accepted, Moment handedOver);
    void Received(std::span<const std::uint8_t> bytes);
    // Ends the transcript: the system's reason when any of it could not be written (a full
    // disk), else nothing.
    std::optional<std::string> Close();

private:
    void Written(int result);
    void Line(Moment moment, std::string_view what, std::span<const std::uint8_t> bytes);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::optional<std::string> failure_;  // the first write that failed
    Moment start_ = std::chrono::steady_clock::now();
};

// A link that enters every frame in the transcript as it goes to the port.
class TranscribedLink final : public Link {
public:
    TranscribedLink(Link& link, Transcript& transcript) : link_(link), transcript_(transcript) {}

    bool SendBytes(std::span<const std::uint8_t> bytes) override;
    int ReceivedCount() const override { return link_.ReceivedCount(); }
    std::vector<std::uint8_t> ReceivedBytes() const override { return link_.ReceivedBytes(); }
    std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum) override {
        return link_.TakeReceivedBytes(maximum);
    }
    bool CanWaitForCount() const override { return link_.CanWaitForCount(); }
    bool WaitForCount(int count, std::chrono::milliseconds timeout) override {
        return link_.WaitForCount(count, timeout);
    }
    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token stop) override {
        return link_.WaitForMoreThan(seen, quiet, std::move(stop));
    }
    void ResetReceivedCount() override { link_.ResetReceivedCount(); }
    void FlushPort() override { link_.FlushPort(); }

private:
    Link& link_;
    Transcript& transcript_;
};

}  // namespace zr5::tool
