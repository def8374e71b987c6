#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download/link.h"
#include "wake_pipe.h"

namespace zr5 {

// The editor's side of the virtual panel without the editor's driver: a terminal device opened
// raw, with a reader thread that fills a receive buffer the way the serial driver does. Tests
// and the benchmark talk to the panel through it.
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
    bool CanWaitForCount() const override { return true; }
    bool WaitForCount(int count, std::chrono::milliseconds timeout) override;
    void ResetReceivedCount() override;
    void FlushPort() override;

private:
    void Receive();

    int fd_ = -1;
    WakePipe stop_;
    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::vector<std::uint8_t> buffer_;
    std::thread thread_;
};

}  // namespace zr5
