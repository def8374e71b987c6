/*
 * Runs one serial device together with the thread that watches it and the buffer that thread
 * fills. Opening first closes what was open, then installs a fresh buffer, configures the device
 * and starts the thread. Bytes pass from the device to the receive listener and into the buffer,
 * where consumers poll, wait for or take them. Closing joins the thread before the device and
 * buffer go, because the thread holds plain references to both. A device that disappears marks the
 * port lost, and sending then fails until the port is opened again.
 */
#include "serial/serial_port.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "serial/port_device.h"
#include "serial/port_name.h"

namespace zr5 {

namespace {

constexpr std::string_view kCannotOpenPort = "無法開啟 COM 連接埠";

// As long as the write may take by its time-out; a rate without a write time-out waits as long
// as the bytes need.
std::uint32_t DrainLimitMs(std::uint32_t baudRate, std::size_t length) {
    constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t msPerByte = WriteTimeoutMsPerByte(baudRate);
    if (msPerByte == 0) {
        return kUnlimited;
    }
    // At 9600 baud 100 bytes get 200 ms. The product is formed in 64 bits and capped, so it can't
    // wrap to a short limit.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(msPerByte * length, kUnlimited));
}

}  // namespace

std::uint32_t WriteTimeoutMsPerByte(std::uint32_t baudRate) {
    // Whole-number division: 9600 gives 2 and 19200 gives 1, while higher rates give 0, which
    // DrainLimitMs takes as no limit.
    return baudRate == 0 ? 0 : 19200 / baudRate;
}

SerialPort::SerialPort(SerialReporter& reporter, DeviceOpener openDevice)
    : reporter_(reporter), openDevice_(std::move(openDevice)) {}

SerialPort::~SerialPort() {
    // Joins the watch thread; destroying a std::thread that is still joinable would end the
    // program.
    CloseSerial();
}

bool SerialPort::SelectPort(int portNumber) {
    if (portNumber < kFirstPort || portNumber > kLastPort) {
        return false;
    }
    // Takes effect at the next OpenSerial; the port open now is untouched.
    selectedPort_ = portNumber;
    return true;
}

void SerialPort::SelectDevice(std::string devicePath) {
    // A non-empty path takes precedence over the port number, and an empty one brings the number
    // back into use.
    selectedDevice_ = std::move(devicePath);
}

std::string SerialPort::PortLabel() const {
    return selectedDevice_.empty() ? PortName(record_.portNumber) : selectedDevice_;
}

void SerialPort::OpenSerial(std::uint32_t baudRate, std::uint8_t dataBits, Parity parity,
                            StopBits stopBits) {
    // A second open without a close would otherwise leave the first port and its thread behind.
    CloseSerial();
    record_ = SerialRecord{
        .portNumber = static_cast<std::uint8_t>(selectedPort_),
        .inputQueueSize = kQueueSize,
        .outputQueueSize = kQueueSize,
        .baudRate = baudRate,
        .dataBits = dataBits,
        .parity = parity,
        .stopBits = stopBits,
        .flowControl = 0,
    };
    std::unique_ptr<ReceiveBuffer> buffer(new (std::nothrow) ReceiveBuffer);
    if (!buffer) {
        reporter_.ShowMessage("記憶體錯誤", SerialReporter::Icon::Information);
        return;
    }
    // Must come before OpenPort, which hands the watch thread a reference to this buffer.
    ReplaceBuffer(std::move(buffer));
    if (!OpenPort()) {
        reporter_.ShowMessage(kCannotOpenPort, SerialReporter::Icon::Information);
    }
}

void SerialPort::OpenSerial(const SerialSettings& settings) {
    OpenSerial(settings.baudRate, settings.dataBits, settings.parity, settings.stopBits);
}

void SerialPort::CloseSerial() {
    if (IsOpen()) {
        ClosePort();
    }
    // Cleared after the join in ClosePort, since the watch thread can set it until it ends.
    lost_ = false;
    ReplaceBuffer(nullptr);
}

bool SerialPort::SendBytes(const std::uint8_t* data, std::size_t length) {
    if (!IsOpen() || lost_ || !device_->WritePort(data, length)) {
        return false;
    }
    // Every wait for an answer, and any purge, new settings or close after this, starts once
    // the bytes have left, not while they are still queued.
    const std::uint32_t limitMs = DrainLimitMs(record_.baudRate, length);
    // A failure here doesn't mean nothing was sent: part of the bytes may already have left.
    if (!device_->Drain(limitMs)) {
        reporter_.DebugLine("\nWrite Timeout: bytes still unsent after " + std::to_string(limitMs) +
                            " ms");
        return false;
    }
    return true;
}

void SerialPort::FlushPort() {
    // Keeps ReplaceDevice from destroying the device during the flush.
    const std::lock_guard lock(deviceMutex_);
    if (device_ && !lost_) {
        device_->Flush();
    }
}

bool SerialPort::OpenPort() {
    const std::string name = PortLabel();
    const std::string path =
        selectedDevice_.empty() ? PortDevicePath(record_.portNumber) : selectedDevice_;
    OpenedDevice opened =
        openDevice_(path, record_.inputQueueSize, record_.outputQueueSize, reporter_);
    openFailureReason_ = opened.device ? std::string() : opened.reason;
    if (!opened.device) {
        reporter_.DebugLine("\n" + name + " (" + path + "): " + opened.reason);
        reporter_.ShowMessage("Can't open " + name + "!", SerialReporter::Icon::Error);
        return false;
    }
    ReplaceDevice(std::move(opened.device));
    // Purged before the watch thread starts, so bytes queued earlier don't land in the new buffer.
    device_->Purge();
    device_->SetWriteTimeout(WriteTimeoutMsPerByte(record_.baudRate));
    const SerialSettings settings{record_.baudRate, record_.dataBits, record_.parity,
                                  record_.stopBits};
    if (!device_->ConfigureLine(settings)) {
        openFailureReason_ = "the line settings were refused";
        running_ = 0;
        ReplaceDevice(nullptr);
        return false;
    }

    // Both flags are set before the thread starts: its loop runs only while running_ is 1, and it
    // clears watchActive_ on ending, which a later store here could undo.
    running_ = 1;
    watchActive_ = true;
    try {
        watchThread_ =
            std::thread(&SerialPort::WatchThread, this, std::ref(*device_), std::ref(*buffer_));
    } catch (const std::system_error&) {
        running_ = 0;
        watchActive_ = false;
        ReplaceDevice(nullptr);
        reporter_.ShowMessage("Can't Create Watch Thread!", SerialReporter::Icon::Error);
        return false;
    }
    // DTR goes up only once the watch thread exists to receive an answer; ClosePort lowers it
    // again.
    device_->SetDtr(true);
    return true;
}

void SerialPort::ClosePort() {
    // Cleared before ReleaseWait, so the woken thread sees it and leaves its loop. In the other
    // order it could go back to waiting and the join would hang.
    running_ = 0;
    device_->ReleaseWait();
    // Returns soon when a lost device has already ended the thread. A listener must not close the
    // port from within its call, because a thread can't join itself.
    watchThread_.join();
    device_->SetDtr(false);
    device_->Purge();
    ReplaceDevice(nullptr);
}

void SerialPort::ReplaceDevice(std::unique_ptr<PortDevice> device) {
    const std::lock_guard lock(deviceMutex_);
    device_ = std::move(device);
}

void SerialPort::WatchThread(PortDevice& device, ReceiveBuffer& buffer) {
    WatchUntilStopped(device, buffer);
    watchActive_ = false;
}

void SerialPort::WatchUntilStopped(PortDevice& device, ReceiveBuffer& buffer) {
    if (!device.ArmReceiveEvents()) {
        return;
    }
    const auto readAvailable = [this, &device](std::uint8_t* destination, std::size_t maximum) {
        const std::size_t read = device.ReadAvailable(destination, maximum);
        if (read > 0) {
            // Held during the call, so another thread that replaces the listener knows the old one
            // has finished. The listener sees bytes before the buffer does, including those a full
            // buffer drops, and the span is valid only during the call.
            const std::lock_guard lock(listenerMutex_);
            if (receiveListener_) {
                receiveListener_({destination, read});
            }
        }
        return read;
    };
    while (running_ == 1) {
        switch (device.WaitForEvent()) {
            case PortDevice::Event::Received:
                DrainInto(buffer, readAvailable);
                break;
            case PortDevice::Event::Released:
                // Leaves only the switch; the loop condition then decides whether to go on.
                break;
            case PortDevice::Event::Gone:
                // A hang-up while the port is being closed is not reported as a loss.
                if (running_ == 1) {
                    reporter_.DebugLine("\nPort hung up; no more bytes are received");
                    ReportLost(device.GoneReason());
                }
                return;
        }
    }
}

void SerialPort::ReportLost(const std::string& reason) {
    // Set before the message and the listener, so that sending is already refused and a listener
    // that asks finds the port lost.
    lost_ = true;
    reporter_.ShowMessage(PortLabel() + " 連接埠已中斷\n" + reason, SerialReporter::Icon::Error);
    const std::lock_guard lock(listenerMutex_);
    if (lostListener_) {
        lostListener_();
    }
}

void SerialPort::SetLostListener(std::function<void()> listener) {
    const std::lock_guard lock(listenerMutex_);
    lostListener_ = std::move(listener);
}

void SerialPort::SetReceiveListener(ReceiveListener listener) {
    const std::lock_guard lock(listenerMutex_);
    receiveListener_ = std::move(listener);
}

void SerialPort::ReplaceBuffer(std::unique_ptr<ReceiveBuffer> buffer) {
    {
        const std::lock_guard lock(bufferMutex_);
        if (buffer_) {
            // Wakes those waiting on the old buffer. Their shared pointers keep it alive until
            // they have returned.
            buffer_->Retire();
        }
        buffer_ = std::move(buffer);
    }
    // Wakes those in WaitForMoreThan that found no buffer; they sleep on if the new one is null
    // too.
    bufferReplaced_.notify_all();
}

bool SerialPort::HasReceiveBuffer() const {
    const std::lock_guard lock(bufferMutex_);
    return buffer_ != nullptr;
}

int SerialPort::ReceivedCount() const {
    const std::lock_guard lock(bufferMutex_);
    // Without a buffer the count is 0, the same as for an open port that has received nothing.
    return buffer_ ? buffer_->Count() : 0;
}

void SerialPort::ResetReceivedCount() {
    const std::lock_guard lock(bufferMutex_);
    if (buffer_) {
        buffer_->Reset();
    }
}

std::vector<std::uint8_t> SerialPort::ReceivedBytes(std::size_t maximum) const {
    const std::lock_guard lock(bufferMutex_);
    return buffer_ ? buffer_->Bytes(maximum) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> SerialPort::TakeReceivedBytes(std::size_t maximum) {
    const std::lock_guard lock(bufferMutex_);
    return buffer_ ? buffer_->Take(maximum) : std::vector<std::uint8_t>{};
}

bool SerialPort::WaitForCount(int count, std::chrono::milliseconds timeout) const {
    std::shared_ptr<const ReceiveBuffer> buffer;
    {
        const std::lock_guard lock(bufferMutex_);
        // The copied pointer lets the wait run without bufferMutex_, so the port can be closed
        // meanwhile, and keeps the buffer alive.
        buffer = buffer_;
    }
    if (!buffer) {
        // Still takes the whole time-out, so a caller that retries in a loop doesn't spin on a
        // closed port.
        std::this_thread::sleep_for(timeout);
        return false;
    }
    return buffer->WaitForCount(count, timeout);
}

int SerialPort::WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                                std::stop_token stop) const {
    std::shared_ptr<const ReceiveBuffer> buffer;
    {
        std::unique_lock lock(bufferMutex_);
        const auto held = [&] { return buffer_ != nullptr; };
        if (quiet) {
            // `quiet` applies to each of the two waits: with 100 ms, a buffer that appears after
            // 60 ms can make the call last 160 ms.
            bufferReplaced_.wait_for(lock, stop, *quiet, held);
        } else {
            bufferReplaced_.wait(lock, stop, held);
        }
        buffer = buffer_;
    }
    if (!buffer) {
        return 0;
    }
    buffer->WaitForMoreThan(seen, quiet, std::move(stop));
    // Asks the current buffer, since the one waited on may have been retired and replaced; the
    // result can therefore be below `seen`.
    return ReceivedCount();
}

}  // namespace zr5
