#pragma once

#include "download/link.h"
#include "serial/serial_port.h"

namespace zr5 {

// The editor's serial port as the download's link to the panel. The exchange runs on a worker
// thread; the port's owner keeps it open and leaves it alone until the exchange has ended,
// which the modal download dialog ensures.
class SerialLink final : public Link {
public:
    explicit SerialLink(SerialPort& port) : port_(port) {}

    bool SendBytes(std::span<const std::uint8_t> bytes) override;
    int ReceivedCount() const override;
    std::vector<std::uint8_t> ReceivedBytes() const override;
    bool CanWaitForCount() const override { return true; }
    bool WaitForCount(int count, std::chrono::milliseconds timeout) override;
    void ResetReceivedCount() override;
    void FlushPort() override;

private:
    SerialPort& port_;
};

}  // namespace zr5
