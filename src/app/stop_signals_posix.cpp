#include <unistd.h>

#include <QSocketNotifier>

#include "app/stop_signals.h"
#include "platform/signal_pipe.h"

namespace zr5 {

// The event loop watches the signals' pipe and runs the stop when a byte arrives.
struct StopSignals::Watch {
    explicit Watch(std::function<void()> stop) : caught{SIGTERM, SIGINT, SIGHUP} {
        if (!caught.Valid()) {
            return;
        }
        notifier = std::make_unique<QSocketNotifier>(caught.ReadEnd(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [this, stop = std::move(stop)] {
                             char byte = 0;
                             [[maybe_unused]] const ssize_t got = read(caught.ReadEnd(), &byte, 1);
                             // A second signal while the first is honoured changes nothing.
                             notifier->setEnabled(false);
                             stop();
                         });
    }

    SignalPipe caught;
    // Goes before the pipe it watches.
    std::unique_ptr<QSocketNotifier> notifier;
};

StopSignals::StopSignals(std::function<void()> stop)
    : watch_(std::make_unique<Watch>(std::move(stop))) {}

StopSignals::~StopSignals() = default;

}  // namespace zr5
