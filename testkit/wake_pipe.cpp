/*
 * Uses a pipe as a lasting wake signal: Wait polls its read end next to the caller's descriptor.
 */
#include "wake_pipe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zr5 {

WakePipe::WakePipe() {
    int ends[2];
    if (pipe(ends) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    read_ = ends[0];
    write_ = ends[1];
}

WakePipe::~WakePipe() {
    close(read_);
    close(write_);
}

// No method reads the byte back, so the read end stays ready and later waits return Woken at once.
void WakePipe::Wake() {
    const char byte = 0;
    while (write(write_, &byte, 1) < 0 && errno == EINTR) {
    }
}

WakePipe::Outcome WakePipe::Wait(int fd, short events, int timeoutMs) const {
    pollfd fds[2] = {{read_, POLLIN, 0}, {fd, events, 0}};
    int ready;
    do {
        ready = poll(fds, 2, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A failing poll ends the wait like a wake, rather than spin.
    if (ready < 0 || fds[0].revents != 0) {
        // A wake is tested before fd, so it wins over waiting data.
        return Outcome::Woken;
    }
    return ready == 0 ? Outcome::TimedOut : Outcome::Ready;
}

}  // namespace zr5
