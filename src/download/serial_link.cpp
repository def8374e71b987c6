/*
 * Forwards each call unchanged to the serial port. The link keeps no count or buffer of its own,
 * so a reset here is a reset of the port's count.
 */
#include "download/serial_link.h"

namespace zr5 {

bool SerialLink::SendBytes(std::span<const std::uint8_t> bytes) {
    return port_.SendBytes(bytes.data(), bytes.size());
}

int SerialLink::ReceivedCount() const {
    return port_.ReceivedCount();
}

std::vector<std::uint8_t> SerialLink::ReceivedBytes() const {
    return port_.ReceivedBytes();
}

bool SerialLink::WaitForCount(int count, std::chrono::milliseconds timeout) {
    return port_.WaitForCount(count, timeout);
}

void SerialLink::ResetReceivedCount() {
    port_.ResetReceivedCount();
}

void SerialLink::FlushPort() {
    port_.FlushPort();
}

}  // namespace zr5
