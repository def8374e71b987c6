#include <windows.h>

#include <algorithm>
#include <string>

#include "serial/port_device.h"

namespace zr5 {

namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

std::string Reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) {
        return "error " + std::to_string(error);
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string reason(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), reason.data(), size, nullptr,
                        nullptr);
    LocalFree(text);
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
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    bool valid() const { return overlapped.hEvent != nullptr; }
};

// A communications port opened for overlapped I/O: reads, writes and the event wait each have
// their own completion record, so the watch thread and the writer never share one.
class WinPortDevice final : public PortDevice {
public:
    WinPortDevice(HANDLE handle, SerialReporter& reporter) : handle_(handle), reporter_(reporter) {}
    ~WinPortDevice() override { CloseHandle(handle_); }

    bool valid() const { return read_.valid() && write_.valid() && wait_.valid(); }

    void Purge() override { PurgeComm(handle_, kPurgeAll); }

    void SetWriteTimeout(std::uint32_t msPerByte) override {
        COMMTIMEOUTS timeouts{};
        timeouts.WriteTotalTimeoutMultiplier = msPerByte;
        SetCommTimeouts(handle_, &timeouts);
    }

    bool ConfigureLine(const SerialSettings& settings) override {
        DCB dcb{};
        dcb.DCBlength = sizeof(DCB);
        if (!GetCommState(handle_, &dcb)) {
            return false;
        }
        dcb.BaudRate = settings.baudRate;
        dcb.ByteSize = settings.dataBits;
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

    void SetDtr(bool raised) override { EscapeCommFunction(handle_, raised ? SETDTR : CLRDTR); }

    void Flush() override { FlushFileBuffers(handle_); }

    bool ArmReceiveEvents() override { return SetCommMask(handle_, EV_RXCHAR) != FALSE; }

    Event WaitForEvent() override {
        DWORD events = 0;
        if (!WaitCommEvent(handle_, &events, &wait_.overlapped)) {
            DWORD unused = 0;
            if (GetLastError() != ERROR_IO_PENDING ||
                !GetOverlappedResult(handle_, &wait_.overlapped, &unused, TRUE)) {
                return Event::Gone;
            }
        }
        // Clearing the event mask completes the wait with no event.
        return (events & EV_RXCHAR) != 0 ? Event::Received : Event::Released;
    }

    void ReleaseWait() override { SetCommMask(handle_, 0); }

    std::size_t ReadAvailable(std::uint8_t* destination, std::size_t maximum) override {
        COMSTAT status{};
        DWORD errors = 0;
        ClearCommError(handle_, &errors, &status);
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(maximum, status.cbInQue));
        if (wanted == 0) {
            return 0;
        }
        DWORD read = 0;
        if (ReadFile(handle_, destination, wanted, nullptr, &read_.overlapped)) {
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
        total += sent;
        reporter_.DebugLine(WriteSummaryLine(total, length));
        return true;
    }

private:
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
        if (ClearCommError(handle_, &errors, nullptr) && errors != 0) {
            ShowCommError(errors);
        }
    }

    HANDLE handle_;
    SerialReporter& reporter_;
    Completion read_;
    Completion write_;
    Completion wait_;
};

}  // namespace

OpenedDevice OpenPortDevice(const std::string& devicePath, std::uint32_t inputQueueSize,
                            std::uint32_t outputQueueSize, SerialReporter& reporter) {
    const HANDLE handle =
        CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {nullptr, Reason(GetLastError())};
    }
    auto device = std::make_unique<WinPortDevice>(handle, reporter);
    if (!device->valid()) {
        return {nullptr, Reason(GetLastError())};
    }
    SetCommMask(handle, EV_RXCHAR);
    SetupComm(handle, inputQueueSize, outputQueueSize);
    return {std::move(device), {}};
}

}  // namespace zr5
