#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <iterator>

#include "app/stop_signals.h"

namespace zr5 {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe the handler wakes the user-interface thread through; -1 when none.
std::atomic<int> wakeEnd{-1};

// Only write(2) and errno here: nothing else is safe inside a signal handler.
extern "C" void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    const int fd = wakeEnd.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> stop) : stop_(std::move(stop)) {
    if (pipe(wake_) != 0) {
        return;
    }
    for (const int end : wake_) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, O_NONBLOCK);
    }
    notifier_ = new QSocketNotifier(wake_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::Arrived);
    wakeEnd = wake_[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kStopSignals) {
        sigaction(number, &action, nullptr);
    }
}

StopSignals::~StopSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    for (const int number : kStopSignals) {
        signal(number, SIG_DFL);
    }
    wakeEnd = -1;
    delete notifier_;
    close(wake_[0]);
    close(wake_[1]);
}

void StopSignals::Arrived() {
    char bytes[16];
    while (read(wake_[0], bytes, sizeof bytes) > 0) {
    }
    // A second signal while the first is being honoured changes nothing.
    notifier_->setEnabled(false);
    stop_();
}

}  // namespace zr5
