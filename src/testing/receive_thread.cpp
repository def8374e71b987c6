#include "testing/receive_thread.h"

#include <condition_variable>
#include <mutex>

namespace zr5 {

namespace {

// A pause that an end request cuts short, so the window does not wait out a pass on close.
void Pause(std::stop_token stop, std::chrono::milliseconds duration) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait_for(lock, stop, duration, [] { return false; });
}

}  // namespace

LEARNING::LEARNING(SerialPort& port, MonitorScreen& screen, Clock& clock)
    : port_(port), screen_(screen), clock_(clock) {}

LEARNING::~LEARNING() {
    Terminate();
    WaitFor();
}

void LEARNING::Start() {
    thread_ = std::jthread([this](std::stop_token stop) { Execute(std::move(stop)); });
}

void LEARNING::Terminate() {
    thread_.request_stop();
}

void LEARNING::WaitFor() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LEARNING::Execute(std::stop_token stop) {
    AwaitingFollowUp = false;
    for (;;) {
        LastCount = port_.ReceivedCount();
        while (!stop.stop_requested() && port_.ReceivedCount() > LastCount) {
            Pause(stop, kGrowthWait);
            LastCount = port_.ReceivedCount();
            if (LastCount > 0) {
                screen_.Synchronize([this] { ShowProgress(); }, stop);
            }
        }
        Pause(stop, kSettleWait);
        port_.FlushPort();
        if (stop.stop_requested()) {
            return;
        }
        if (LastCount > 0) {
            screen_.Synchronize([this] { EvaluateBurst(); }, stop);
            LastCount = -1;
        }
        if (AwaitingFollowUp && FollowUpWindowOver(clock_.GetTickCount(), AnsweredAt)) {
            AwaitingFollowUp = false;
        }
    }
}

void LEARNING::ShowProgress() {
    const std::vector<std::uint8_t> received =
        port_.ReceivedBytes(static_cast<std::size_t>(LastCount));
    screen_.Show(ProgressShown(received, screen_.AsciiMode()));
}

// The burst is taken out of the receive buffer rather than the count reset after it, so that
// bytes arriving after the last look stay for the next burst instead of being lost. Every
// byte of it is shown and compared: the working copy grows with the burst.
void LEARNING::EvaluateBurst() {
    const std::vector<std::uint8_t> burst =
        port_.TakeReceivedBytes(static_cast<std::size_t>(LastCount));
    // The port was reopened since the last look, and its fresh buffer holds nothing yet.
    if (burst.empty()) {
        return;
    }
    const BurstOutcome outcome = EvaluateBurstOn(screen_.Shown(), screen_.Table(), burst,
                                                 screen_.AsciiMode(), AwaitingFollowUp);
    screen_.Show(outcome.shown);
    if (!outcome.answer.empty()) {
        port_.SendBytes(outcome.answer.data(), outcome.answer.size());
        AwaitingFollowUp = true;
        AnsweredAt = clock_.GetTickCount();
    }
    screen_.Evaluated(burst, outcome);
}

}  // namespace zr5
