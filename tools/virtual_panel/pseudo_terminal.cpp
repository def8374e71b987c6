/*
 * Opens a pseudo-terminal pair, makes the slave side raw and the master non-blocking, and closes
 * both in the destructor.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zr5 {
namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

void MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        ThrowErrno("tcgetattr");
    }
    cfmakeraw(&settings);
    // A blocking read waits for at least one byte, without a timeout.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0) {
        ThrowErrno("tcsetattr");
    }
}

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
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
        // Holding the slave open keeps the master usable while no other program has the device
        // open; Linux otherwise fails reads there with EIO.
        slave_ = open(name, O_RDWR | O_NOCTTY);
        if (slave_ < 0) {
            ThrowErrno("open slave");
        }
        MakeRaw(slave_);
        const int flags = fcntl(master_, F_GETFL);
        if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
            ThrowErrno("fcntl");
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so the descriptors are closed
        // here; the check relies on slave_ being negative until it is open.
        if (slave_ >= 0) {
            close(slave_);
        }
        close(master_);
        throw;
    }
}

PseudoTerminal::~PseudoTerminal() {
    close(slave_);
    close(master_);
}

}  // namespace zr5
