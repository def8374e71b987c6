#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/line_settings.h"
#include "serial/serial_reporter.h"

namespace zr5 {

// The platform's side of an open port: one implementation per platform (termios or Win32),
// picked by the build. SerialPort runs the steps in their order; the device carries them out.
// Destroying the device closes the port.
class PortDevice {
public:
    enum class Event {
        Received,  // bytes are queued
        Released,  // ReleaseWait was called
        Gone,      // the port went away, the far side hung up or waiting failed
    };

    virtual ~PortDevice() = default;

    // Drops whatever is queued in both directions and aborts pending transfers.
    virtual void Purge() = 0;
    virtual void SetWriteTimeout(std::uint32_t msPerByte) = 0;
    // Sets rate, data bits, parity and stop bits, raw binary mode, no flow control.
    virtual bool ConfigureLine(const SerialSettings& settings) = 0;
    virtual void SetDtr(bool raised) = 0;
    virtual void Flush() = 0;

    // Called on the watch thread: readies the wait for received bytes, then waits.
    virtual bool ArmReceiveEvents() = 0;
    virtual Event WaitForEvent() = 0;
    // After WaitForEvent answered Gone: the system's reason, as far as it gave one.
    virtual std::string GoneReason() const { return "the port went away"; }
    // Called on another thread: makes the watch thread's wait return Released.
    virtual void ReleaseWait() = 0;

    // Reads at most `maximum` of the bytes already queued; never waits for more.
    virtual std::size_t ReadAvailable(std::uint8_t* destination, std::size_t maximum) = 0;
    // Writes the bytes, waiting at most the write time-out; false when the write failed at once.
    virtual bool WritePort(const std::uint8_t* data, std::size_t length) = 0;
    // Waits until every byte written has left the line, at most `limitMs`; false when it has
    // not by then or the wait failed.
    virtual bool Drain(std::uint32_t limitMs) = 0;
};

struct OpenedDevice {
    std::unique_ptr<PortDevice> device;  // null when the port could not be opened
    std::string reason;                  // the system's reason when it could not
};

// The texts both platforms report: a port error code and the debug line that ends a write
// that did not complete at once.
std::string CommErrorText(unsigned long code);
std::string WriteSummaryLine(std::size_t total, std::size_t length);

// Opens the device for exclusive use, sets up its event wait and its queues.
OpenedDevice OpenPortDevice(const std::string& devicePath, std::uint32_t inputQueueSize,
                            std::uint32_t outputQueueSize, SerialReporter& reporter);

}  // namespace zr5
