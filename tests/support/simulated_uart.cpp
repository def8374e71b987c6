/*
 * Simulates both ends of a serial line in real time, with one Transmitter and thread for each
 * direction. Bytes written to SimulatedUart pass through its transmitter to FarSide::NearArrived,
 * which records them and runs the responder; answers pass through the far side's transmitter to
 * SimulatedUart::FarArrived, where WaitForEvent and ReadAvailable pick them up. Each receiver
 * compares the character's settings with its own on arrival. Where locks nest, the far side's
 * mutex is taken before the device's.
 */
#include "simulated_uart.h"

#include <algorithm>

namespace zr5::simulated {

namespace {

using Clock = std::chrono::steady_clock;

// The leading 1 is the start bit: 8N1 takes 1 + 8 + 0 + 1 = 10 bits, 7E2 takes 1 + 7 + 1 + 2 = 11.
int BitsPerCharacter(const SerialSettings& framing) {
    const int parity = framing.parity == Parity::None ? 0 : 1;
    const int stop = framing.stopBits == StopBits::Two ? 2 : 1;
    return 1 + framing.dataBits + parity + stop;
}

std::uint8_t OnTheLine(std::uint8_t byte, const SerialSettings& framing) {
    return framing.dataBits == 7 ? static_cast<std::uint8_t>(byte & 0x7F) : byte;
}

std::uint8_t AsRead(std::uint8_t sent, const SerialSettings& sentAt,
                    const SerialSettings& receiver) {
    return sentAt == receiver ? sent : kFramingError;
}

}  // namespace

// Multiplies in 64 bits before dividing, to keep the precision: 19200 8N1 gives 10 * 1,000,000,000
// / 19200 = 520833 ns. The rate must not be 0.
std::chrono::nanoseconds CharacterTime(const SerialSettings& framing) {
    return std::chrono::nanoseconds(std::int64_t{BitsPerCharacter(framing)} * 1'000'000'000 /
                                    framing.baudRate);
}

// The thread starts running inside the initializer list, so the members that Run uses must be
// declared before thread_.
Transmitter::Transmitter(SerialSettings framing, Arrive arrive)
    : arrive_(std::move(arrive)),
      framing_(framing),
      thread_([this](std::stop_token stop) { Run(std::move(stop)); }) {}

void Transmitter::SetFraming(const SerialSettings& framing) {
    const std::lock_guard lock(mutex_);
    framing_ = framing;
}

SerialSettings Transmitter::Framing() const {
    const std::lock_guard lock(mutex_);
    return framing_;
}

void Transmitter::Queue(std::span<const std::uint8_t> bytes, TimePoint notBefore) {
    {
        const std::lock_guard lock(mutex_);
        for (const std::uint8_t byte : bytes) {
            queue_.push_back({byte, notBefore});
        }
        // Tells Run, while it waits for a start time, that the queue was altered; a purge followed
        // by a new Queue would not show in the queue being empty or not.
        ++changes_;
    }
    changed_.notify_all();
}

void Transmitter::Purge() {
    {
        const std::lock_guard lock(mutex_);
        queue_.clear();
        ++changes_;
    }
    changed_.notify_all();
}

// If the schedule fits the deadline, the wait has no limit, so a slow machine cannot fail it.
// Otherwise it waits out the deadline, and succeeds only if a purge, say, empties the line sooner.
bool Transmitter::Drain(TimePoint deadline) {
    std::unique_lock lock(mutex_);
    const auto sent = [&] { return queue_.empty() && !onLine_; };
    if (ScheduledEnd() > deadline) {
        return changed_.wait_until(lock, deadline, sent);
    }
    changed_.wait(lock, sent);
    return true;
}

// Needs mutex_ held. Three bytes at 19200 8N1 that may go now on a free line end 3 * 520833 ns,
// about 1.56 ms, from now.
TimePoint Transmitter::ScheduledEnd() const {
    TimePoint end = lineFreeAt_;
    for (const Pending& pending : queue_) {
        end = std::max(pending.notBefore, end) + CharacterTime(framing_);
    }
    return end;
}

// A character starts when the line is free and it may go; once started it runs to its end at
// the settings it started with. Characters queued back to back follow without a gap even when
// this thread wakes late, so the rate holds over a whole frame.
void Transmitter::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (queue_.empty()) {
            changed_.wait(lock, stop, [&] { return !queue_.empty(); });
            continue;
        }
        // Counted from the schedule and not from the present: after a late wake-up the end may
        // already be past, and the next wait returns at once until the line has caught up.
        const TimePoint start = std::max(queue_.front().notBefore, lineFreeAt_);
        if (Clock::now() < start) {
            const std::uint64_t seen = changes_;
            // Any change ends this wait and the loop looks again, because the front character may
            // have been purged.
            changed_.wait_until(lock, stop, start, [&] { return changes_ != seen; });
            continue;
        }
        // A copy, so that SetFraming during this character affects only the next one.
        const SerialSettings framing = framing_;
        const std::uint8_t sent = OnTheLine(queue_.front().byte, framing);
        queue_.pop_front();
        // The character has left the queue but not yet arrived; without this flag Drain would
        // return too early.
        onLine_ = true;
        const TimePoint end = start + CharacterTime(framing);
        lineFreeAt_ = end;
        // The predicate never holds, so a notification from Queue or Purge cannot cut the
        // character short; only its end or a stop request does.
        changed_.wait_until(lock, stop, end, [] { return false; });
        if (stop.stop_requested()) {
            return;
        }
        // Released so that the callback can take other locks, or queue more here, without
        // deadlocking.
        lock.unlock();
        arrive_(sent, framing, end);
        lock.lock();
        // Cleared only after the callback returns, so a successful Drain also means the receiver
        // has handled the character. The callback must therefore not drain its own transmitter.
        onLine_ = false;
        changed_.notify_all();
    }
}

FarSide::FarSide(SerialSettings framing)
    : answers_(framing, [this](std::uint8_t sent, const SerialSettings& sentAt, TimePoint) {
          // Held throughout the call, so that Detach waits and the device cannot be destroyed
          // while it takes the character.
          const std::lock_guard lock(mutex_);
          if (device_ != nullptr) {
              device_->FarArrived(sent, sentAt);
          }
      }) {}

FarSide::~FarSide() = default;

SerialPort::DeviceOpener FarSide::Opener() {
    return [this](const std::string&, std::uint32_t, std::uint32_t, SerialReporter&) {
        {
            // Released before the device is made, because its constructor calls Attach, which
            // takes the same mutex.
            const std::lock_guard lock(mutex_);
            if (device_ != nullptr) {
                return OpenedDevice{nullptr, "Device or resource busy"};
            }
        }
        return OpenedDevice{std::make_unique<SimulatedUart>(*this), {}};
    };
}

void FarSide::SetFraming(const SerialSettings& framing) {
    answers_.SetFraming(framing);
}

void FarSide::Send(std::span<const std::uint8_t> bytes, std::chrono::milliseconds after) {
    answers_.Queue(bytes, Clock::now() + after);
}

void FarSide::SetResponder(std::function<void(const LineCharacter&)> responder) {
    const std::lock_guard lock(responderMutex_);
    responder_ = std::move(responder);
}

void FarSide::HangUp() {
    const std::lock_guard lock(mutex_);
    if (device_ != nullptr) {
        device_->FarHungUp();
    }
}

std::vector<LineCharacter> FarSide::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::uint8_t> FarSide::ReadBytes() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(received_.size());
    for (const LineCharacter& character : received_) {
        bytes.push_back(character.read);
    }
    return bytes;
}

bool FarSide::WaitForCharacters(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts from the start of the FarSide, as received_ is never cleared: after three characters,
    // waiting for two more takes a count of 5.
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

bool FarSide::DrainAnswers(std::chrono::milliseconds timeout) {
    return answers_.Drain(Clock::now() + timeout);
}

void FarSide::NearArrived(std::uint8_t sent, const SerialSettings& framing, TimePoint at) {
    const LineCharacter character{sent, framing, at, AsRead(sent, framing, answers_.Framing())};
    {
        const std::lock_guard lock(mutex_);
        received_.push_back(character);
    }
    changed_.notify_all();
    // A mutex of its own lets the responder call Received or ReadBytes, which already include this
    // character. Calling SetResponder from inside the responder would deadlock.
    const std::lock_guard lock(responderMutex_);
    if (responder_) {
        responder_(character);
    }
}

void FarSide::Attach(SimulatedUart* device) {
    const std::lock_guard lock(mutex_);
    device_ = device;
}

void FarSide::Detach(SimulatedUart* device) {
    const std::lock_guard lock(mutex_);
    if (device_ == device) {
        device_ = nullptr;
    }
}

SimulatedUart::SimulatedUart(FarSide& far)
    : far_(far),
      out_(std::make_unique<Transmitter>(
          framing_, [&far](std::uint8_t sent, const SerialSettings& framing, TimePoint at) {
              far.NearArrived(sent, framing, at);
          })) {
    // Attached last, since characters can arrive from the far side's thread as soon as the pointer
    // is set.
    far_.Attach(this);
}

// The character on the line when the port closes is cut off and never arrives.
SimulatedUart::~SimulatedUart() {
    // Joins the sending thread first, so no more characters reach the far side; Detach then waits
    // for any arrival in progress.
    out_.reset();
    far_.Detach(this);
}

void SimulatedUart::Purge() {
    out_->Purge();
    const std::lock_guard lock(mutex_);
    received_.clear();
}

// The drain is handed its limit by the port with each write.
void SimulatedUart::SetWriteTimeout(std::uint32_t) {}

bool SimulatedUart::ConfigureLine(const SerialSettings& settings) {
    // The transmitter keeps its own copy for sending, while framing_ serves to judge what arrives.
    out_->SetFraming(settings);
    const std::lock_guard lock(mutex_);
    framing_ = settings;
    return true;
}

// The far side does not watch the modem lines.
void SimulatedUart::SetDtr(bool) {}

void SimulatedUart::Flush() {
    // No schedule ends after this deadline, so the wait is unlimited.
    out_->Drain(TimePoint::max());
}

bool SimulatedUart::ArmReceiveEvents() {
    return true;
}

PortDevice::Event SimulatedUart::WaitForEvent() {
    std::unique_lock lock(mutex_);
    // Gone wins over a release, and a release over waiting bytes. A release is used up by one
    // call, even if it came before the wait, whereas Gone stays and Received repeats until the
    // bytes are read.
    changed_.wait(lock, [&] { return gone_ || released_ || !received_.empty(); });
    if (gone_) {
        return Event::Gone;
    }
    if (released_) {
        released_ = false;
        return Event::Released;
    }
    return Event::Received;
}

std::string SimulatedUart::GoneReason() const {
    return "hung up or removed";
}

void SimulatedUart::ReleaseWait() {
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

std::size_t SimulatedUart::ReadAvailable(std::uint8_t* destination, std::size_t maximum) {
    const std::lock_guard lock(mutex_);
    // Never waits; an empty buffer gives 0.
    const std::size_t count = std::min(maximum, received_.size());
    std::copy_n(received_.begin(), count, destination);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

bool SimulatedUart::WritePort(const std::uint8_t* data, std::size_t length) {
    {
        const std::lock_guard lock(mutex_);
        if (gone_) {
            return false;
        }
    }
    // Returns once the bytes are queued; Drain does the waiting for them to leave.
    out_->Queue({data, length}, Clock::now());
    return true;
}

bool SimulatedUart::Drain(std::uint32_t limitMs) {
    return out_->Drain(Clock::now() + std::chrono::milliseconds(limitMs));
}

void SimulatedUart::FarArrived(std::uint8_t sent, const SerialSettings& framing) {
    {
        const std::lock_guard lock(mutex_);
        received_.push_back(AsRead(sent, framing, framing_));
    }
    changed_.notify_all();
}

void SimulatedUart::FarHungUp() {
    {
        const std::lock_guard lock(mutex_);
        gone_ = true;
    }
    changed_.notify_all();
}

}  // namespace zr5::simulated
