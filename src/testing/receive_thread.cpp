#include "testing/receive_thread.h"

#include <algorithm>

namespace zr5 {

LEARNING::LEARNING(Link& link, MonitorScreen& screen, Clock& clock, const KeyTable& table,
                   int asciiMode)
    : link_(link), screen_(screen), clock_(clock), table_(table), asciiMode_(asciiMode) {}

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
    for (;;) {
        const int held = link_.WaitForMoreThan(0, std::nullopt, stop);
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
        link_.FlushPort();
        if (stop.stop_requested()) {
            return;
        }
        // Taken when a burst needs it, so that an idle line needs no pass to close the
        // follow-up window.
        const std::uint32_t now = clock_.GetTickCount();
        screen_.Synchronize([this, now] { EvaluateBurst(now); }, stop);
        LastCount = -1;
    }
}

bool LEARNING::CollectBurst(int count, std::stop_token stop) {
    LastCount = count;
    std::uint32_t shownAt = clock_.GetTickCount();
    for (;;) {
        const int now = link_.WaitForMoreThan(LastCount, kSettleWait, stop);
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
    std::vector<std::uint8_t> received = link_.ReceivedBytes();
    received.resize(std::min(received.size(), static_cast<std::size_t>(LastCount)));
    screen_.Show(state_.Progress(received, asciiMode_));
}

// The burst is taken out of the receive buffer rather than the count reset after it, so that
// bytes arriving after the last look stay for the next burst instead of being lost. Every
// byte of it is shown and compared: the working copy grows with the burst.
void LEARNING::EvaluateBurst(std::uint32_t now) {
    const std::vector<std::uint8_t> burst =
        link_.TakeReceivedBytes(static_cast<std::size_t>(LastCount));
    // The port was reopened since the last look, and its fresh buffer holds nothing yet.
    if (burst.empty()) {
        return;
    }
    const BurstOutcome outcome = state_.Evaluate(table_, burst, asciiMode_, now);
    if (!outcome.answer.empty()) {
        link_.SendBytes(outcome.answer);
        state_.AnswerSent(clock_.GetTickCount());
    }
    screen_.Evaluated(burst, outcome);
}

}  // namespace zr5
