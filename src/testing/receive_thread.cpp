#include "testing/receive_thread.h"

namespace zr5 {

namespace {

class PortMonitorLine final : public MonitorLine {
public:
    explicit PortMonitorLine(SerialPort& port) : port_(port) {}

    int WaitForMoreThan(int seen, std::optional<std::chrono::milliseconds> quiet,
                        std::stop_token stop) override {
        return port_.WaitForMoreThan(seen, quiet, std::move(stop));
    }
    std::vector<std::uint8_t> ReceivedBytes(std::size_t maximum) override {
        return port_.ReceivedBytes(maximum);
    }
    std::vector<std::uint8_t> TakeReceivedBytes(std::size_t maximum) override {
        return port_.TakeReceivedBytes(maximum);
    }
    void SendBytes(std::span<const std::uint8_t> bytes) override {
        port_.SendBytes(bytes.data(), bytes.size());
    }
    void FlushPort() override { port_.FlushPort(); }

private:
    SerialPort& port_;
};

}  // namespace

LEARNING::LEARNING(SerialPort& port, MonitorScreen& screen, Clock& clock)
    : portLine_(std::make_unique<PortMonitorLine>(port)),
      port_(*portLine_),
      screen_(screen),
      clock_(clock) {}

LEARNING::LEARNING(MonitorLine& line, MonitorScreen& screen, Clock& clock)
    : port_(line), screen_(screen), clock_(clock) {}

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
        const int held = port_.WaitForMoreThan(0, std::nullopt, stop);
        if (stop.stop_requested()) {
            return;
        }
        // Nothing held: the port let go of its buffer, and the next wait is on the new one.
        if (held <= 0) {
            continue;
        }
        if (!CollectBurst(held, stop)) {
            return;
        }
        port_.FlushPort();
        if (stop.stop_requested()) {
            return;
        }
        // Checked when a burst needs it, so that an idle line needs no pass to close the window.
        if (AwaitingFollowUp && FollowUpWindowOver(clock_.GetTickCount(), AnsweredAt)) {
            AwaitingFollowUp = false;
        }
        screen_.Synchronize([this] { EvaluateBurst(); }, stop);
        LastCount = -1;
    }
}

bool LEARNING::CollectBurst(int count, std::stop_token stop) {
    LastCount = count;
    std::uint32_t shownAt = clock_.GetTickCount();
    for (;;) {
        const int now = port_.WaitForMoreThan(LastCount, kSettleWait, stop);
        if (stop.stop_requested()) {
            return false;
        }
        if (now <= LastCount) {
            return true;
        }
        LastCount = now;
        if (clock_.GetTickCount() - shownAt >= static_cast<std::uint32_t>(kGrowthWait.count())) {
            screen_.Synchronize([this] { ShowProgress(); }, stop);
            shownAt = clock_.GetTickCount();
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
        port_.SendBytes(outcome.answer);
        AwaitingFollowUp = true;
        AnsweredAt = clock_.GetTickCount();
    }
    screen_.Evaluated(burst, outcome);
}

}  // namespace zr5
