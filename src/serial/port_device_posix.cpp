#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

#include "serial/custom_baud.h"
#include "serial/port_device.h"
#include "serial/termios_line.h"

namespace zr5 {

namespace {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// A terminal opened non-blocking, with a pipe whose read end the watch thread polls next to
// the port, so that closing can wake it.
class PosixPortDevice final : public PortDevice {
public:
    PosixPortDevice(int fd, int wakeRead, int wakeWrite, SerialReporter& reporter)
        : fd_(fd), wakeRead_(wakeRead), wakeWrite_(wakeWrite), reporter_(reporter) {}

    ~PosixPortDevice() override {
        // Exclusive use outlives the descriptor while another one keeps the terminal open.
        ioctl(fd_, TIOCNXCL);
        close(fd_);
        close(wakeRead_);
        close(wakeWrite_);
    }

    void Purge() override { tcflush(fd_, TCIOFLUSH); }

    void SetWriteTimeout(std::uint32_t msPerByte) override { writeMsPerByte_ = msPerByte; }

    bool ConfigureLine(const SerialSettings& settings) override {
        termios current{};
        if (tcgetattr(fd_, &current) != 0) {
            return RejectLine(Reason(errno));
        }
        const std::optional<TermiosLine> line = TermiosForLine(current, settings);
        if (!line) {
            return RejectLine("the line cannot take these settings");
        }
        if (tcsetattr(fd_, TCSANOW, &line->attributes) != 0) {
            return RejectLine(Reason(errno));
        }
        if (line->needsCustomRate && !SetCustomBaudRate(fd_, settings.baudRate)) {
            return RejectLine("rate " + std::to_string(settings.baudRate) + " not available");
        }
        return true;
    }

    void SetDtr(bool raised) override {
        // Pseudo-terminals have no modem lines; the port works without them.
        int dtr = TIOCM_DTR;
        if (ioctl(fd_, raised ? TIOCMBIS : TIOCMBIC, &dtr) != 0) {
            reporter_.DebugLine("\nDTR not " + std::string(raised ? "raised" : "dropped") + ": " +
                                Reason(errno));
        }
    }

    void Flush() override {
        while (tcdrain(fd_) != 0 && errno == EINTR) {
        }
    }

    bool ArmReceiveEvents() override { return true; }

    Event WaitForEvent() override {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                goneReason_ = Reason(errno);
                return Event::Gone;
            }
            if (fds[1].revents != 0) {
                return Event::Released;
            }
            // A hung-up terminal has lost what it held and fails every request but close.
            if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                goneReason_ = ReasonOfHangUp();
                return Event::Gone;
            }
            if ((fds[0].revents & POLLIN) != 0) {
                return Event::Received;
            }
        }
    }

    std::string GoneReason() const override { return goneReason_; }

    void ReleaseWait() override {
        const char wake = 1;
        while (write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
        }
    }

    std::size_t ReadAvailable(std::uint8_t* destination, std::size_t maximum) override {
        int queued = 0;
        if (ioctl(fd_, FIONREAD, &queued) != 0) {
            ShowCommError(errno);
            return 0;
        }
        const std::size_t wanted = std::min(maximum, static_cast<std::size_t>(std::max(queued, 0)));
        if (wanted == 0) {
            return 0;
        }
        for (;;) {
            const ssize_t got = read(fd_, destination, wanted);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno == EINTR) {
                continue;
            }
            if (!WouldBlock(errno)) {
                ShowCommError(errno);
            }
            return 0;
        }
    }

    bool WritePort(const std::uint8_t* data, std::size_t length) override {
        // The time-out covers the whole write, counted from its start.
        Deadline deadline;
        if (writeMsPerByte_ != 0) {
            deadline = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(std::uint64_t{writeMsPerByte_} * length);
        }
        const ssize_t first = WriteSome(data, length);
        if (first >= 0 && static_cast<std::size_t>(first) == length) {
            return true;
        }
        if (first < 0 && !WouldBlock(errno)) {
            ShowCommError(errno);
            return false;
        }
        // The rest waits for room in the output queue, up to the write time-out.
        std::size_t total = first > 0 ? static_cast<std::size_t>(first) : 0;
        while (total < length && WaitWritable(deadline)) {
            const ssize_t sent = WriteSome(data + total, length - total);
            if (sent >= 0) {
                total += static_cast<std::size_t>(sent);
            } else if (!WouldBlock(errno)) {
                ShowCommError(errno);
                break;
            }
        }
        reporter_.DebugLine(WriteSummaryLine(total, length));
        return true;
    }

    // Bytes the kernel has taken count as gone: its drain takes no limit and would hold a
    // write for as long as the far side of a pseudo-terminal leaves them unread.
    bool Drain(std::uint32_t) override { return true; }

private:
    // Poll tells only that the line is gone; a read asks the system why, once what the
    // terminal still holds, which no one will take now, is out of the way. A terminal that
    // was hung up, the usual way to go, just reads as ended and gives no reason.
    std::string ReasonOfHangUp() const {
        std::array<std::uint8_t, 256> rest{};
        ssize_t got = 0;
        do {
            got = read(fd_, rest.data(), rest.size());
        } while (got > 0 || (got < 0 && errno == EINTR));
        return got < 0 && !WouldBlock(errno) ? Reason(errno) : "hung up or removed";
    }

    bool RejectLine(const std::string& reason) {
        reporter_.DebugLine("\nLine settings rejected: " + reason);
        return false;
    }

    void ShowCommError(int error) {
        reporter_.ShowMessage(CommErrorText(static_cast<unsigned long>(error)),
                              SerialReporter::Icon::Information);
    }

    ssize_t WriteSome(const std::uint8_t* data, std::size_t length) {
        for (;;) {
            const ssize_t sent = write(fd_, data, length);
            if (sent >= 0 || errno != EINTR) {
                return sent;
            }
        }
    }

    // False when the deadline passed first or waiting failed. A port that hung up counts as
    // writable, so that the next write reports why.
    bool WaitWritable(const Deadline& deadline) {
        for (;;) {
            int timeout = -1;
            if (deadline) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    *deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    return false;
                }
                timeout = static_cast<int>(std::min<std::int64_t>(left.count(), 1'000'000));
            }
            pollfd fd{fd_, POLLOUT, 0};
            const int ready = poll(&fd, 1, timeout);
            if (ready > 0) {
                return true;
            }
            if (ready < 0 && errno != EINTR) {
                return false;
            }
        }
    }

    int fd_;
    int wakeRead_;
    int wakeWrite_;
    SerialReporter& reporter_;
    std::uint32_t writeMsPerByte_ = 0;
    std::string goneReason_;
};

bool MakeWakePipe(int (&ends)[2]) {
    if (pipe(ends) != 0) {
        return false;
    }
    for (const int end : ends) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, O_NONBLOCK);
    }
    return true;
}

}  // namespace

// The kernel sizes a terminal's queues itself; the sizes asked for have no counterpart here.
OpenedDevice OpenPortDevice(const std::string& devicePath, std::uint32_t, std::uint32_t,
                            SerialReporter& reporter) {
    const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {nullptr, Reason(errno)};
    }
    if (ioctl(fd, TIOCEXCL) != 0) {
        reporter.DebugLine("\nNo exclusive use of " + devicePath + ": " + Reason(errno));
    }
    int wake[2];
    if (!MakeWakePipe(wake)) {
        const std::string reason = Reason(errno);
        close(fd);
        return {nullptr, reason};
    }
    return {std::make_unique<PosixPortDevice>(fd, wake[0], wake[1], reporter), {}};
}

}  // namespace zr5
