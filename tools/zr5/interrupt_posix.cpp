#include <unistd.h>

#include <cerrno>
#include <thread>

#include "interrupt.h"
#include "platform/signal_pipe.h"

namespace zr5::tool {

// A thread waits on the signals' pipe: a byte requests the stop, the end of the pipe (closed
// by the destructor, which also puts the handlers back) ends the thread. A hang-up (the
// terminal or the session closed) ends a command as Ctrl-C does, not half-way.
struct InterruptStop::Watch {
    explicit Watch(std::stop_source source) : caught{SIGINT, SIGTERM, SIGHUP} {
        if (caught.Valid()) {
            thread = std::thread([this, source]() mutable { Wait(source); });
        }
    }

    ~Watch() {
        if (!thread.joinable()) {
            return;
        }
        caught.CloseWriteEnd();
        thread.join();
    }

    void Wait(std::stop_source& source) {
        char byte = 0;
        for (;;) {
            const ssize_t got = read(caught.ReadEnd(), &byte, 1);
            if (got == 1) {
                source.request_stop();
            } else if (got == 0 || errno != EINTR) {
                return;
            }
        }
    }

    SignalPipe caught;
    std::thread thread;
};

InterruptStop::InterruptStop() : watch_(std::make_unique<Watch>(source_)) {}

InterruptStop::~InterruptStop() = default;

}  // namespace zr5::tool
