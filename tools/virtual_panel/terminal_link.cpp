#include "terminal_link.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "pseudo_terminal.h"

namespace zr5 {
namespace {

// As much as the serial driver's receive buffer holds; later bytes are dropped until a reset.
constexpr std::size_t kReceiveBufferSize = 4096;

}  // namespace

TerminalLink::TerminalLink(const std::string& devicePath) {
    fd_ = open(devicePath.c_str(), O_RDWR | O_NOCTTY);
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "open " + devicePath);
    }
    try {
        MakeRaw(fd_);
        tcflush(fd_, TCIOFLUSH);
        thread_ = std::thread(&TerminalLink::Receive, this);
    } catch (...) {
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
        done += static_cast<std::size_t>(std::max<ssize_t>(put, 0));
    }
    return true;
}

int TerminalLink::ReceivedCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(buffer_.size());
}

std::vector<std::uint8_t> TerminalLink::ReceivedBytes() const {
    std::lock_guard lock(mutex_);
    return buffer_;
}

void TerminalLink::ResetReceivedCount() {
    std::lock_guard lock(mutex_);
    buffer_.clear();
}

void TerminalLink::FlushPort() {
    tcdrain(fd_);
}

bool TerminalLink::WaitForCount(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return received_.wait_for(lock, timeout,
                              [&] { return static_cast<int>(buffer_.size()) >= count; });
}

void TerminalLink::Receive() {
    std::array<std::uint8_t, 80> chunk;
    while (stop_.Wait(fd_, POLLIN, -1) == WakePipe::Outcome::Ready) {
        const ssize_t got = read(fd_, chunk.data(), chunk.size());
        // Nothing read from a raw terminal that was ready means the panel hung up.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            return;
        }
        if (got > 0) {
            std::lock_guard lock(mutex_);
            const std::size_t room = kReceiveBufferSize - buffer_.size();
            buffer_.insert(buffer_.end(), chunk.begin(),
                           chunk.begin() + std::min(room, static_cast<std::size_t>(got)));
        }
        received_.notify_all();
    }
}

}  // namespace zr5
