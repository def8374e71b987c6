#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "interrupt.h"

namespace zr5::tool {
namespace {

// A hang-up (the terminal or the session closed) ends a command as Ctrl-C does, not half-way.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The write end of the pipe the handler wakes the watching thread through; -1 when none.
std::atomic<int> wakeEnd{-1};

// Only write(2) and errno here: nothing else is safe inside a signal handler.
extern "C" void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    const int fd = wakeEnd.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

// A thread waits on a pipe: a byte from the handler requests the stop, the pipe's end (closed
// by the destructor, after the handlers are gone) ends the thread.
struct InterruptStop::Watch {
    explicit Watch(std::stop_source source) {
        if (pipe(ends) != 0) {
            return;
        }
        for (const int end : ends) {
            fcntl(end, F_SETFD, FD_CLOEXEC);
        }
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        thread = std::thread([this, source]() mutable { Wait(source); });
        wakeEnd = ends[1];
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &action, &previous[i]);
        }
    }

    ~Watch() {
        if (!thread.joinable()) {
            return;
        }
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &previous[i], nullptr);
        }
        wakeEnd = -1;
        close(ends[1]);
        thread.join();
        close(ends[0]);
    }

    void Wait(std::stop_source& source) {
        char byte = 0;
        for (;;) {
            const ssize_t got = read(ends[0], &byte, 1);
            if (got == 1) {
                source.request_stop();
            } else if (got == 0 || errno != EINTR) {
                return;
            }
        }
    }

    int ends[2] = {-1, -1};
    struct sigaction previous[std::size(kSignals)]{};
    std::thread thread;
};

InterruptStop::InterruptStop() : watch_(std::make_unique<Watch>(source_)) {}

InterruptStop::~InterruptStop() = default;

}  // namespace zr5::tool
