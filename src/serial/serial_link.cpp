/*
 * Adapts the serial port to the link and line-switch interfaces by handing each call to the one
 * port it refers to. It holds no state of its own, so buffering and waiting follow the port's
 * rules, and the port must outlive it.
 */
#include "serial/serial_link.h"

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

std::vector<std::uint8_t> SerialLink::TakeReceivedBytes(std::size_t maximum) {
    return port_.TakeReceivedBytes(maximum);
}

bool SerialLink::WaitForCount(int count, std::chrono::milliseconds timeout) {
    return port_.WaitForCount(count, timeout);
}

int SerialLink::WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                                std::stop_token stop) {
    return port_.WaitForMoreThan(seen, quiet, std::move(stop));
}

void SerialLink::ResetReceivedCount() {
    port_.ResetReceivedCount();
}

void SerialLink::FlushPort() {
    port_.FlushPort();
}

void SerialLink::CloseLine() {
    // Received bytes not yet taken are lost, as closing lets go of the port's buffer.
    port_.CloseSerial();
}

void SerialLink::OpenLine(const SerialSettings& settings) {
    port_.OpenSerial(settings);
}

}  // namespace zr5
