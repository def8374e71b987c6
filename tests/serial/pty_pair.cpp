/*
 * Opens a pseudo-terminal pair and moves bytes through its master end, so that a test can act as
 * the device beyond a serial port. Construction opens both ends or throws; Send and Receive then
 * work on the master until CloseMaster hangs up. WaitUntil polls a condition under the same
 * deadline that Receive uses.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace zr5 {

PtyPair::PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave cannot be opened until it has been granted and unlocked.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    char path[128];
    if (ptsname_r(master_, path, sizeof path) != 0) {
        throw std::runtime_error("no pseudo-terminal name");
    }
    slavePath_ = path;
    slave_ = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        throw std::runtime_error("cannot open " + slavePath_);
    }
}

PtyPair::~PtyPair() {
    CloseMaster();
    close(slave_);
}

void PtyPair::Send(const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    // write() may accept only part of the data, so the rest is offered again.
    while (sent < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
        if (n < 0) {
            throw std::runtime_error("far side cannot write");
        }
        sent += static_cast<std::size_t>(n);
    }
}

std::vector<std::uint8_t> PtyPair::Receive(std::size_t count) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + kGenerousDeadline;
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) {
            continue;
        }
        std::uint8_t chunk[512];
        // The cap keeps bytes beyond `count` queued for the next call.
        const ssize_t n = read(master_, chunk, std::min(sizeof chunk, count - bytes.size()));
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void PtyPair::CloseMaster() {
    if (master_ >= 0) {
        close(master_);
        // Lets the destructor call this again after a test has already hung up.
        master_ = -1;
    }
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kGenerousDeadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zr5
