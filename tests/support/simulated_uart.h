#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "model/line_settings.h"
#include "serial/port_device.h"
#include "serial/serial_port.h"

// A serial line as a real UART drives it, for the tests of everything that talks over the
// port: a pseudo-terminal moves bytes at once and ignores the framing, a UART does not.
//
// Each character occupies the line for its start bit, data bits, parity bit and stop bits at the
// rate in force when it starts, characters follow one another without gaps, and a 7-bit
// character loses its eighth bit. A character is received as sent only when the receiver's
// rate, data bits, parity and stop bits are those it went out at; any other receiver finds no
// valid stop bit where it looks for one and reads a framing error, which arrives as the byte
// kFramingError (a NUL, what a terminal reads for such a character). So an answer at the
// wrong rate, or a command sent at the wrong settings, reaches its reader as a run of NULs.
namespace zr5::simulated {

using TimePoint = std::chrono::steady_clock::time_point;

inline constexpr std::uint8_t kFramingError = 0x00;

// How long one character occupies the line at these settings.
std::chrono::nanoseconds CharacterTime(const SerialSettings& framing);

// One character on the line: its bits as sent, the settings it went out at, the moment its
// last stop bit ended, and what the receiver made of it.
struct LineCharacter {
    std::uint8_t sent = 0;
    SerialSettings framing;
    TimePoint at;
    std::uint8_t read = 0;
};

// One direction of the line: a queue of characters that leave one after the other on a thread
// of its own and are handed to `arrive` as each ends.
class Transmitter {
public:
    using Arrive =
        std::function<void(std::uint8_t sent, const SerialSettings& framing, TimePoint at)>;

    Transmitter(SerialSettings framing, Arrive arrive);
    Transmitter(const Transmitter&) = delete;
    Transmitter& operator=(const Transmitter&) = delete;

    // Applies to every character that has not started yet.
    void SetFraming(const SerialSettings& framing);
    SerialSettings Framing() const;
    // The bytes start no earlier than `notBefore`.
    void Queue(std::span<const std::uint8_t> bytes, TimePoint notBefore);
    // Drops every character that has not started; the one on the line finishes.
    void Purge();
    // Waits until the queue is empty and the last character has arrived. False, at the
    // deadline, only when the line itself cannot send what is queued by then: a real UART keeps
    // its time whatever the machine is doing, so a late wake-up of this thread never makes a
    // drain fail, it only makes it return late.
    bool Drain(TimePoint deadline);

private:
    struct Pending {
        std::uint8_t byte;
        TimePoint notBefore;
    };

    void Run(std::stop_token stop);
    // When what is queued now leaves the line, on the line's own time.
    TimePoint ScheduledEnd() const;

    Arrive arrive_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    SerialSettings framing_;
    std::deque<Pending> queue_;
    std::uint64_t changes_ = 0;
    bool onLine_ = false;
    TimePoint lineFreeAt_{};
    // Last, so that it stops before the rest goes.
    std::jthread thread_;
};

class SimulatedUart;

// The far end of the line, held by the test: the equipment or panel on the other side of the
// cable. It opens the near side's devices, keeps every character that reaches it, and answers
// at its own settings.
class FarSide {
public:
    explicit FarSide(SerialSettings framing = kEditorPortSettings);
    ~FarSide();
    FarSide(const FarSide&) = delete;
    FarSide& operator=(const FarSide&) = delete;

    // Opens the near side of this line, whatever the path; one device at a time, as a port
    // held exclusively. The FarSide must outlive the port it is given to.
    SerialPort::DeviceOpener Opener();

    // This side's own settings, for what it reads and what it sends from now on.
    void SetFraming(const SerialSettings& framing);

    // Sends the bytes at this side's settings, starting `after` from now.
    void Send(std::span<const std::uint8_t> bytes,
              std::chrono::milliseconds after = std::chrono::milliseconds(0));
    // Runs on the line's thread with each character as it arrives; it may Send. An empty
    // function removes it.
    void SetResponder(std::function<void(const LineCharacter&)> responder);
    // The line drops: the open device reports that the far side has gone.
    void HangUp();

    std::vector<LineCharacter> Received() const;
    // What this side read of every character, framing errors included.
    std::vector<std::uint8_t> ReadBytes() const;
    // False when fewer have arrived by the time-out.
    bool WaitForCharacters(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until everything this side sent has arrived at the near side.
    bool DrainAnswers(std::chrono::milliseconds timeout);

private:
    friend class SimulatedUart;

    void NearArrived(std::uint8_t sent, const SerialSettings& framing, TimePoint at);
    void Attach(SimulatedUart* device);
    void Detach(SimulatedUart* device);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    SimulatedUart* device_ = nullptr;  // the near side's open device, if any
    std::vector<LineCharacter> received_;
    std::mutex responderMutex_;
    std::function<void(const LineCharacter&)> responder_;
    // Last, so that it stops before what it hands characters to goes away.
    Transmitter answers_;
};

// The near side of the line: the port's device, as SerialPort drives the platform's own.
class SimulatedUart final : public PortDevice {
public:
    explicit SimulatedUart(FarSide& far);
    ~SimulatedUart() override;

    void Purge() override;
    void SetWriteTimeout(std::uint32_t msPerByte) override;
    bool ConfigureLine(const SerialSettings& settings) override;
    void SetDtr(bool raised) override;
    void Flush() override;
    bool ArmReceiveEvents() override;
    Event WaitForEvent() override;
    std::string GoneReason() const override;
    void ReleaseWait() override;
    std::size_t ReadAvailable(std::uint8_t* destination, std::size_t maximum) override;
    bool WritePort(const std::uint8_t* data, std::size_t length) override;
    bool Drain(std::uint32_t limitMs) override;

private:
    friend class FarSide;

    // From the far side's line thread, with the far side's lock held.
    void FarArrived(std::uint8_t sent, const SerialSettings& framing);
    void FarHungUp();

    FarSide& far_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    SerialSettings framing_;
    std::deque<std::uint8_t> received_;
    bool released_ = false;
    bool gone_ = false;
    std::unique_ptr<Transmitter> out_;
};

}  // namespace zr5::simulated
