#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "model/line_settings.h"
#include "serial/port_device.h"
#include "serial/receive_buffer.h"
#include "serial/serial_reporter.h"

namespace zr5 {

inline constexpr std::uint32_t kQueueSize = 4096;

// Milliseconds a write may take per byte at this rate; 0 means no limit.
std::uint32_t WriteTimeoutMsPerByte(std::uint32_t baudRate);

// What the last OpenSerial asked for; zeroed at the start of every OpenSerial.
struct SerialRecord {
    std::uint8_t portNumber = 0;
    std::uint32_t inputQueueSize = 0;
    std::uint32_t outputQueueSize = 0;
    std::uint32_t baudRate = 0;
    std::uint8_t dataBits = 0;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    std::uint8_t flowControl = 0;  // no handshake of any kind; this program never sets one
    bool operator==(const SerialRecord&) const = default;
};

// The one serial port of the editor: open, close, send and flush on the user-interface thread,
// and a watch thread that collects every received byte into the receive buffer. Failures are
// shown through the reporter; the operations themselves report nothing back, as the callers
// have nothing to do about them.
class SerialPort {
public:
    // How a port's device is opened: the platform's own, or for tests a line simulated
    // behind the same interface.
    using DeviceOpener =
        std::function<OpenedDevice(const std::string& devicePath, std::uint32_t inputQueueSize,
                                   std::uint32_t outputQueueSize, SerialReporter& reporter)>;

    explicit SerialPort(SerialReporter& reporter, DeviceOpener openDevice = OpenPortDevice);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // The port the next OpenSerial opens, 1 ("COM1") to 8; a number outside that is refused
    // and leaves the selection as it was.
    bool SelectPort(int portNumber);
    int SelectedPort() const { return selectedPort_; }
    // A device path that the next OpenSerial opens in place of the selected COMn, named by its
    // path in every message; for a port the eight numbers do not reach (a USB adapter given to
    // the command-line tool). An empty path goes back to the selected number.
    void SelectDevice(std::string devicePath);
    const std::string& SelectedDevice() const { return selectedDevice_; }
    // "COM1" to "COM8", or the selected device path.
    std::string PortLabel() const;

    // Closes what is open, then opens the selected port with these settings and a fresh,
    // empty receive buffer.
    void OpenSerial(std::uint32_t baudRate, std::uint8_t dataBits, Parity parity,
                    StopBits stopBits);
    void OpenSerial(const SerialSettings& settings);
    // Closes the port and releases the receive buffer; does nothing when neither is held.
    void CloseSerial();
    // Returns once the bytes have left the line. False when the port is not open, the write
    // failed at once, or the bytes had not left by the end of the write time-out. A write that
    // ran into its time-out while queueing still counts as accepted once what was queued left.
    bool SendBytes(const std::uint8_t* data, std::size_t length);
    // Waits until every byte written has left the port. It may be called from another thread
    // while this one closes or reopens the port.
    void FlushPort();

    // Whether a device is held, lost or not.
    bool IsOpen() const { return device_ != nullptr; }
    // The device went away while open (hung up, unplugged): nothing more is received or sent,
    // and the port counts as closed until CloseSerial or the next OpenSerial.
    bool Lost() const { return lost_.load(); }
    // OpenSerial kept only the receive buffer: the port could not be opened.
    bool OpenFailed() const { return !IsOpen() && HasReceiveBuffer(); }
    // The system's reason the last open failed ("No such file or directory"); empty after an
    // open that succeeded.
    const std::string& OpenFailureReason() const { return openFailureReason_; }
    // Runs on the watch thread once the port is lost, after the user was told; it must only
    // hand the news on. An empty function removes it.
    void SetLostListener(std::function<void()> listener);
    // Runs on the watch thread with every chunk as it is read from the device, before it is
    // stored: the moment a byte is seen, for a transcript. An empty function removes it.
    using ReceiveListener = std::function<void(std::span<const std::uint8_t>)>;
    void SetReceiveListener(ReceiveListener listener);
    std::uint32_t BaudRate() const { return record_.baudRate; }
    const SerialRecord& Record() const { return record_; }
    // False once the watch thread has ended: after a close, or when the port went away.
    bool WatchThreadRunning() const { return watchActive_.load(); }

    // The receive buffer; these may be called from any thread. Without a buffer the count is
    // 0 and there are no bytes.
    bool HasReceiveBuffer() const;
    int ReceivedCount() const;
    void ResetReceivedCount();
    std::vector<std::uint8_t> ReceivedBytes(std::size_t maximum = kReceiveBufferSize) const;
    // ReceivedBytes(maximum), taken out of the buffer; what arrived after them stays counted.
    std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum);
    // Blocks until at least `count` bytes have been received since the last reset, or until
    // `timeout` has passed; true when they have. Without a buffer it waits the whole time.
    bool WaitForCount(int count, std::chrono::milliseconds timeout) const;
    // Blocks until more than `seen` bytes have been received, until `quiet` has passed when one
    // is given, until the port lets go of its buffer (a close or a reopen) or until `stop` is
    // requested; returns the count then, of the buffer held by then. Without a buffer it waits
    // for one.
    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token stop) const;

private:
    bool OpenPort();
    void ClosePort();
    void WatchThread(PortDevice& device, ReceiveBuffer& buffer);
    void WatchUntilStopped(PortDevice& device, ReceiveBuffer& buffer);
    void ReportLost(const std::string& reason);
    void ReplaceBuffer(std::unique_ptr<ReceiveBuffer> buffer);
    void ReplaceDevice(std::unique_ptr<PortDevice> device);

    SerialReporter& reporter_;
    DeviceOpener openDevice_;
    int selectedPort_ = 1;
    std::string selectedDevice_;
    std::string openFailureReason_;
    SerialRecord record_;
    std::unique_ptr<PortDevice> device_;
    // Held while the device is replaced, and by a flush from another thread, which must not
    // find the device half gone.
    std::mutex deviceMutex_;
    std::atomic<std::uint32_t> running_{0};
    std::atomic<bool> watchActive_{false};
    std::atomic<bool> lost_{false};
    std::mutex listenerMutex_;
    std::function<void()> lostListener_;
    ReceiveListener receiveListener_;
    std::thread watchThread_;
    mutable std::mutex bufferMutex_;  // guards which buffer is held, not its contents
    mutable std::condition_variable_any bufferReplaced_;
    // Shared with a consumer waiting on it, so that a close during the wait cannot free it.
    std::shared_ptr<ReceiveBuffer> buffer_;
};

}  // namespace zr5
