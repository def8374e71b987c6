/*
 * Opens a terminal device raw and moves what arrives on it into a receive buffer from a reader
 * thread, while callers send and wait on threads of their own. Sending and flushing use the
 * descriptor directly; counting, fetching and waiting go to the buffer. The reader sleeps on the
 * descriptor and the stop pipe together, so the destructor can wake and join it before closing the
 * descriptor it reads.
 */
#include "terminal_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "pseudo_terminal.h"

namespace zr5 {

TerminalLink::TerminalLink(const std::string& devicePath) {
    fd_ = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "open " + devicePath);
    }
    try {
        MakeRaw(fd_);
        // Drops bytes queued in either direction before the reader starts, so they do not enter
        // the buffer.
        tcflush(fd_, TCIOFLUSH);
        thread_ = std::thread(&TerminalLink::Receive, this);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the descriptor is closed here.
        close(fd_);
        throw;
    }
}

TerminalLink::~TerminalLink() {
    stop_.Wake();
    thread_.join();
    close(fd_);
}

bool TerminalLink::SendBytes(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd_, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno != EINTR) {
            return false;
        }
        // An interrupted write counts as 0 bytes and is retried from the same place: of 10 bytes,
        // 4 written and then an interruption leave the last 6 to offer again.
        done += static_cast<std::size_t>(std::max<ssize_t>(put, 0));
    }
    return true;
}

int TerminalLink::ReceivedCount() const {
    return buffer_.Count();
}

std::vector<std::uint8_t> TerminalLink::ReceivedBytes() const {
    return buffer_.Bytes();
}

void TerminalLink::ResetReceivedCount() {
    buffer_.Reset();
}

void TerminalLink::FlushPort() {
    tcdrain(fd_);
}

bool TerminalLink::WaitForCount(int count, std::chrono::milliseconds timeout) {
    return buffer_.WaitForCount(count, timeout);
}

void TerminalLink::Receive() {
    std::size_t drained = 0;
    const auto readAvailable = [&](std::uint8_t* destination, std::size_t maximum) {
        const std::size_t got = ReadAvailable(destination, maximum);
        drained += got;
        return got;
    };
    // A raw terminal that is ready to read but holds nothing was hung up by the panel.
    do {
        if (stop_.Wait(fd_, POLLIN, -1) != WakePipe::Outcome::Ready) {
            return;
        }
        // Counts one wake-up's bytes over all its chunks; still 0 after the drain, it ends the
        // thread.
        drained = 0;
        DrainInto(buffer_, readAvailable);
    } while (drained > 0);
}

// Like the driver's read: only what is queued, so the drain never blocks.
std::size_t TerminalLink::ReadAvailable(std::uint8_t* destination, std::size_t maximum) {
    int queued = 0;
    if (ioctl(fd_, FIONREAD, &queued) != 0) {
        return 0;
    }
    const std::size_t wanted = std::min(maximum, static_cast<std::size_t>(std::max(queued, 0)));
    if (wanted == 0) {
        return 0;
    }
    ssize_t got;
    do {
        got = read(fd_, destination, wanted);
    } while (got < 0 && errno == EINTR);
    return static_cast<std::size_t>(std::max<ssize_t>(got, 0));
}

}  // namespace zr5
