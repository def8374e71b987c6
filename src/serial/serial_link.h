#pragma once

#include "serial/link.h"
#include "serial/serial_port.h"

namespace zr5 {

// The editor's serial port as a link to the far side. An exchange may run on a worker thread;
// the port's owner keeps it open and leaves it alone until the exchange has ended, which the
// modal windows ensure.
class SerialLink final : public Link, public LineSwitch {
public:
    explicit SerialLink(SerialPort& port) : port_(port) {}

    bool SendBytes(std::span<const std::uint8_t> bytes) override;
    int ReceivedCount() const override;
    std::vector<std::uint8_t> ReceivedBytes() const override;
    std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum) override;
    bool CanWaitForCount() const override { return true; }
    bool WaitForCount(int count, std::chrono::milliseconds timeout) override;
    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token stop) override;
    void ResetReceivedCount() override;
    void FlushPort() override;

    void CloseLine() override;
    void OpenLine(const SerialSettings& settings) override;

private:
    SerialPort& port_;
};

}  // namespace zr5
