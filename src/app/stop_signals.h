#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace zr5 {

// While this lives, the system's requests to stop (SIGTERM, SIGINT, SIGHUP on POSIX) run
// `stop` on the user-interface thread, once, instead of ending the program where it stands:
// a program killed there would keep its port's settings changed until someone resets them.
// One at a time.
class StopSignals : public QObject {
public:
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void Arrived();

    std::function<void()> stop_;
    int wake_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zr5
