#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "serial/link.h"
#include "serial/receive_buffer.h"
#include "wake_pipe.h"

namespace zr5 {

// The editor's side of the virtual panel without the editor's port: a terminal device opened
// raw, with a reader thread that drains it into the serial driver's receive buffer, chunk by
// chunk as the driver's watch thread does. Tests and the benchmark talk to the panel through it.
class TerminalLink final : public Link {
public:
    // Throws std::system_error when the device cannot be opened.
    explicit TerminalLink(const std::string& devicePath);
    ~TerminalLink() override;
    TerminalLink(const TerminalLink&) = delete;
    TerminalLink& operator=(const TerminalLink&) = delete;

    bool SendBytes(std::span<const std::uint8_t> bytes) override;
    int ReceivedCount() const override;
    std::vector<std::uint8_t> ReceivedBytes() const override;
    std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum) override {
        return buffer_.Take(maximum);
    }
    bool CanWaitForCount() const override { return true; }
    bool WaitForCount(int count, std::chrono::milliseconds timeout) override;
    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token stop) override {
        return buffer_.WaitForMoreThan(seen, quiet, std::move(stop));
    }
    void ResetReceivedCount() override;
    void FlushPort() override;

private:
    void Receive();
    std::size_t ReadAvailable(std::uint8_t* destination, std::size_t maximum);

    int fd_ = -1;
    WakePipe stop_;
    ReceiveBuffer buffer_;
    std::thread thread_;
};

}  // namespace zr5
