/*
 * Runs both ends of a pseudo-terminal so that a test can play the device behind a serial port. The
 * constructor opens the master, unlocks the slave and then opens that too; the order matters,
 * since the slave is not ready to open before grantpt and unlockpt. The master is non-blocking, so
 * Send and Receive combine their writes and reads with poll. WaitUntilTaken watches the slave's
 * queue instead, and HangUp closes the master while the slave stays open until destruction.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <thread>

namespace zr5 {
namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Milliseconds left until `deadline`, for poll(2); 0 once it has passed.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    // Rounding up keeps the last part of a millisecond as a wait: 0.3 ms left gives 1, where
    // rounding down would give 0 and make Receive stop early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1'000'000));
}

}  // namespace

void MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        ThrowErrno("tcgetattr");
    }
    cfmakeraw(&settings);
    // A read blocks until one byte is there and then returns what has come, with no timer.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0) {
        ThrowErrno("tcsetattr");
    }
}

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) {
        ThrowErrno("posix_openpt");
    }
    try {
        if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
            ThrowErrno("grantpt/unlockpt");
        }
        const char* name = ptsname(master_);
        if (name == nullptr) {
            ThrowErrno("ptsname");
        }
        slavePath_ = name;
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) {
            ThrowErrno("open slave");
        }
        const int flags = fcntl(master_, F_GETFL);
        if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
            ThrowErrno("fcntl");
        }
    } catch (...) {
        // The destructor does not run for a constructor that throws, so both descriptors are
        // closed here.
        if (slave_ >= 0) {
            close(slave_);
        }
        close(master_);
        throw;
    }
}

PseudoTerminal::~PseudoTerminal() {
    HangUp();
    close(slave_);
}

void PseudoTerminal::Send(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(master_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR) {
            ThrowErrno("write master");
        }
        // Reached when the terminal has no room, on an interruption or after a write of nothing;
        // poll sleeps until there is room instead of spinning.
        pollfd room{master_, POLLOUT, 0};
        if (poll(&room, 1, -1) < 0 && errno != EINTR) {
            ThrowErrno("poll master");
        }
    }
}

std::vector<std::uint8_t> PseudoTerminal::Receive(std::size_t count,
                                                  std::chrono::milliseconds patience) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (bytes.size() < count) {
        pollfd ready{master_, POLLIN, 0};
        const int waited = poll(&ready, 1, MillisecondsLeft(deadline));
        if (waited == 0) {
            break;
        }
        if (waited < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        std::array<std::uint8_t, 512> chunk;
        // Asks for no more than is still missing, so later bytes stay queued for the next Receive.
        const ssize_t got =
            read(master_, chunk.data(), std::min(chunk.size(), count - bytes.size()));
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    return bytes;
}

bool PseudoTerminal::WaitUntilTaken(std::chrono::milliseconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        int queued = -1;
        if (ioctl(slave_, FIONREAD, &queued) == 0 && queued == 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PseudoTerminal::HangUp() {
    // The -1 lets HangUp run twice, as it does when the destructor follows an explicit call.
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

}  // namespace zr5
