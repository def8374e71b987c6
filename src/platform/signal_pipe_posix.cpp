#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/signal_pipe.h"

namespace zr5 {

namespace {

// The write end the handler writes to; -1 when none.
std::atomic<int> writeEnd{-1};

// Only write(2) and errno here: nothing else is safe inside a signal handler.
extern "C" void WriteSignalByte(int) {
    const int saved = errno;
    const char byte = 1;
    const int fd = writeEnd.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> numbers) {
    if (pipe(ends_) != 0) {
        ends_[0] = ends_[1] = -1;
        return;
    }
    for (const int end : ends_) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    // A handler never waits: with the pipe full, the signals already in it say enough.
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    writeEnd = ends_[1];
    struct sigaction action {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : numbers) {
        Handled handled{number, {}};
        sigaction(number, &action, &handled.previous);
        handled_.push_back(handled);
    }
}

SignalPipe::~SignalPipe() {
    CloseWriteEnd();
    if (ends_[0] >= 0) {
        close(ends_[0]);
    }
}

void SignalPipe::CloseWriteEnd() {
    if (ends_[1] < 0) {
        return;
    }
    for (const Handled& handled : handled_) {
        sigaction(handled.number, &handled.previous, nullptr);
    }
    writeEnd = -1;
    close(ends_[1]);
    ends_[1] = -1;
}

}  // namespace zr5
