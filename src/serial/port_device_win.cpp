/*
 * Works a Win32 serial port in overlapped mode, from opening and configuring it to waiting,
 * reading, writing and closing. The watch thread arms the event mask and then waits, and
 * ReleaseWait on another thread ends that wait. A wait may outlive the call that began it, so its
 * record, event word and pending flag are members that last until it completes or the destructor
 * cancels it. Reads and writes instead finish before their method returns, with failures shown
 * through the reporter.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "serial/port_device.h"

namespace zr5 {

namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
// How often a pending wait for received bytes also looks at the input queue itself: some
// drivers (wine's on a pseudo-terminal among them) never complete the wait.
constexpr DWORD kQueueLookMs = 10;

std::string Reason(DWORD error) {
    wchar_t* text = nullptr;
    // The system allocates the text, hence the LocalFree below. Inserts are ignored because no
    // arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) {
        return "error " + std::to_string(error);
    }
    // The first call only measures. The length leaves out the terminator, so the string gets
    // exactly the converted bytes.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string reason(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), reason.data(), size, nullptr,
                        nullptr);
    LocalFree(text);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied". If nothing else is left, npos + 1 is 0 and the whole text goes.
    reason.erase(reason.find_last_not_of("\r\n .") + 1);
    return reason;
}

// One overlapped record with its own manual-reset event.
struct Completion {
    OVERLAPPED overlapped{};
    Completion() { overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr); }
    ~Completion() {
        if (overlapped.hEvent != nullptr) {
            CloseHandle(overlapped.hEvent);
        }
    }
    // A copy would close the same event twice, and the system holds the record's address while an
    // operation is pending.
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    bool valid() const { return overlapped.hEvent != nullptr; }
};

// A communications port opened for overlapped I/O: reads, writes and the event wait each have
// their own completion record, so the watch thread and the writer never share one.
class WinPortDevice final : public PortDevice {
public:
    WinPortDevice(HANDLE handle, SerialReporter& reporter) : handle_(handle), reporter_(reporter) {}
    ~WinPortDevice() override {
        // The system still writes to wait_ and events_ until a cancelled wait has completed, so
        // the destructor blocks here before those members go away.
        if (waitPending_) {
            CancelIoEx(handle_, &wait_.overlapped);
            DWORD unused = 0;
            GetOverlappedResult(handle_, &wait_.overlapped, &unused, TRUE);
        }
        CloseHandle(handle_);
    }

    bool valid() const { return read_.valid() && write_.valid() && wait_.valid(); }

    void Purge() override { PurgeComm(handle_, kPurgeAll); }

    void SetWriteTimeout(std::uint32_t msPerByte) override {
        // The write limit is the multiplier times the byte count: 2 ms and 50 bytes allow 100 ms,
        // and 0 means no limit. The read fields stay zero, so a read has no time-out and
        // ReadAvailable must ask only for bytes already queued.
        COMMTIMEOUTS timeouts{};
        timeouts.WriteTotalTimeoutMultiplier = msPerByte;
        SetCommTimeouts(handle_, &timeouts);
    }

    bool ConfigureLine(const SerialSettings& settings) override {
        // DCBlength has to be set before the call. Starting from the current state keeps the
        // driver's values in the fields not assigned below.
        DCB dcb{};
        dcb.DCBlength = sizeof(DCB);
        if (!GetCommState(handle_, &dcb)) {
            return false;
        }
        dcb.BaudRate = settings.baudRate;
        dcb.ByteSize = settings.dataBits;
        // Parity and stop bits are cast unchanged, so the enumerators must have the values the DCB
        // uses, such as 0 for one stop bit and 2 for two.
        dcb.Parity = static_cast<BYTE>(settings.parity);
        dcb.StopBits = static_cast<BYTE>(settings.stopBits);
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        dcb.fInX = FALSE;
        dcb.fOutX = FALSE;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        dcb.XonLim = 100;
        dcb.XoffLim = 100;
        dcb.fBinary = TRUE;
        dcb.fParity = TRUE;
        return SetCommState(handle_, &dcb) != FALSE;
    }

    void SetDtr(bool raised) override {
        // A port without modem lines works without them.
        if (!EscapeCommFunction(handle_, raised ? SETDTR : CLRDTR)) {
            reporter_.DebugLine("\nDTR not " + std::string(raised ? "raised" : "dropped") + ": " +
                                Reason(GetLastError()));
        }
    }

    void Flush() override { FlushFileBuffers(handle_); }

    bool ArmReceiveEvents() override { return SetCommMask(handle_, EV_RXCHAR) != FALSE; }

    // Waits in slices of kQueueLookMs until bytes arrive, the wait is released or the port fails.
    // A wait left pending by an earlier call is taken up again rather than started twice.
    Event WaitForEvent() override {
        for (;;) {
            if (!waitPending_) {
                events_ = 0;
                if (WaitCommEvent(handle_, &events_, &wait_.overlapped)) {
                    return Classify(events_);
                }
                if (GetLastError() != ERROR_IO_PENDING) {
                    return Event::Gone;
                }
                waitPending_ = true;
            }
            switch (WaitForSingleObject(wait_.overlapped.hEvent, kQueueLookMs)) {
                case WAIT_OBJECT_0: {
                    // Cleared before the result is known: the operation is over either way, and
                    // going round the loop must start a new wait.
                    waitPending_ = false;
                    DWORD unused = 0;
                    if (GetOverlappedResult(handle_, &wait_.overlapped, &unused, FALSE)) {
                        return Classify(events_);
                    }
                    // A wait that ends in an error (wine's does on a pseudo-terminal) is made
                    // again; a port that went away refuses the new one.
                    reporter_.DebugLine("\nwait ended: " + Reason(GetLastError()));
                    if (released_) {
                        return Event::Released;
                    }
                    break;
                }
                case WAIT_TIMEOUT:
                    // The wait stays pending; the next call goes on waiting on it.
                    if (released_) {
                        return Event::Released;
                    }
                    // Looked at after the release flag, so that in this branch a release wins over
                    // bytes still queued. Returning here leaves waitPending_ set for the next
                    // call.
                    if (QueuedBytes() > 0) {
                        return Event::Received;
                    }
                    break;
                default:
                    return Event::Gone;
            }
        }
    }

    void ReleaseWait() override {
        // Set before the mask is cleared, so a wait that ends in an error because of it already
        // finds the flag. Where the driver never completes the wait, the next time-out slice sees
        // the flag instead. Nothing resets it, so a released device stays released.
        released_ = true;
        SetCommMask(handle_, 0);
    }

    std::size_t ReadAvailable(std::uint8_t* destination, std::size_t maximum) override {
        // Asking for no more than is queued keeps the read from waiting: with 120 bytes queued and
        // room for 64 it asks for 64, with 20 queued for 20.
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(maximum, QueuedBytes()));
        if (wanted == 0) {
            return 0;
        }
        DWORD read = 0;
        if (ReadFile(handle_, destination, wanted, nullptr, &read_.overlapped)) {
            // ReadFile got no count pointer, as the call is overlapped; the number of bytes comes
            // from the completion record.
            GetOverlappedResult(handle_, &read_.overlapped, &read, FALSE);
            return read;
        }
        if (GetLastError() != ERROR_IO_PENDING) {
            ShowErrorMask();
            return 0;
        }
        reporter_.DebugLine("\n\rIO Pending");
        if (!WaitForCompletion(read_, read)) {
            ShowErrorMask();
        }
        return read;
    }

    bool WritePort(const std::uint8_t* data, std::size_t length) override {
        // A write that completes at once returns without a summary line; only one that went
        // pending reports its total.
        if (WriteFile(handle_, data, static_cast<DWORD>(length), nullptr, &write_.overlapped)) {
            return true;
        }
        if (GetLastError() != ERROR_IO_PENDING) {
            ShowErrorMask();
            return false;
        }
        DWORD total = 0;
        DWORD sent = 0;
        for (;;) {
            // Blocks until the write is over, so the caller's buffer need only last for this call
            // and write_ is free for the next one.
            if (GetOverlappedResult(handle_, &write_.overlapped, &sent, TRUE)) {
                break;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_IO_INCOMPLETE) {
                ShowCommError(error);
                ShowErrorMask();
                break;
            }
            total += sent;
        }
        // If 40 of 100 bytes went before the time-out, total is 40 and the summary names a
        // probable time-out. The answer is still true, since false is kept for a write that failed
        // at once.
        total += sent;
        reporter_.DebugLine(WriteSummaryLine(total, length));
        return true;
    }

    // The overlapped write above has already waited for the platform to report completion.
    bool Drain(std::uint32_t) override { return true; }

private:
    // Clearing the event mask completes the wait with no event.
    static Event Classify(DWORD events) {
        return (events & EV_RXCHAR) != 0 ? Event::Received : Event::Released;
    }

    DWORD QueuedBytes() {
        COMSTAT status{};
        DWORD errors = 0;
        // If the call fails, status stays zeroed and the queue counts as empty.
        ClearCommError(handle_, &errors, &status);
        return status.cbInQue;
    }

    // Waits for a pending transfer; false, after showing the error, when it failed.
    bool WaitForCompletion(Completion& completion, DWORD& transferred) {
        for (;;) {
            if (GetOverlappedResult(handle_, &completion.overlapped, &transferred, TRUE)) {
                return true;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_IO_INCOMPLETE) {
                ShowCommError(error);
                return false;
            }
        }
    }

    void ShowCommError(DWORD code) {
        reporter_.ShowMessage(CommErrorText(code), SerialReporter::Icon::Information);
    }

    void ShowErrorMask() {
        DWORD errors = 0;
        // ClearCommError reads the line error flags and resets them, so one error is not shown
        // again by a later call. The flags are shown as one number: a framing error alone, 8,
        // reads "<CE-8>".
        if (ClearCommError(handle_, &errors, nullptr) && errors != 0) {
            ShowCommError(errors);
        }
    }

    HANDLE handle_;
    SerialReporter& reporter_;
    Completion read_;
    Completion write_;
    Completion wait_;
    DWORD events_ = 0;  // filled in by the pending wait
    // True from the moment a wait goes pending until its event is signalled. It is not atomic, so
    // the watch thread must have stopped before the device is destroyed.
    bool waitPending_ = false;
    // Atomic because the releasing thread writes it while the watch thread reads it.
    std::atomic<bool> released_{false};
};

}  // namespace

OpenedDevice OpenPortDevice(const std::string& devicePath, std::uint32_t inputQueueSize,
                            std::uint32_t outputQueueSize, SerialReporter& reporter) {
    // Share mode 0 gives exclusive use: a second open fails while this handle exists. The
    // overlapped flag is what lets a read or write proceed while the event wait is pending.
    const HANDLE handle =
        CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {nullptr, Reason(GetLastError())};
    }
    // The device owns the handle from here on, so the early return below closes it too.
    auto device = std::make_unique<WinPortDevice>(handle, reporter);
    if (!device->valid()) {
        return {nullptr, Reason(GetLastError())};
    }
    SetCommMask(handle, EV_RXCHAR);
    SetupComm(handle, inputQueueSize, outputQueueSize);
    return {std::move(device), {}};
}

}  // namespace zr5
