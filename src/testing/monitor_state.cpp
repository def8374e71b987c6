/*
 * Each evaluation starts from the texts the last one left, so what is shown carries over between
 * bursts.
 */
#include "testing/monitor_state.h"

namespace zr5 {

BurstOutcome MonitorState::Evaluate(const KeyTable& table, std::span<const std::uint8_t> burst,
                                    int asciiMode, std::uint32_t now) {
    if (awaitingFollowUp_ && FollowUpWindowOver(now, answeredAt_)) {
        awaitingFollowUp_ = false;
    }
    // The expiry check has to come first, since the flag is passed on here; evaluating a burst
    // does not clear it.
    BurstOutcome outcome = EvaluateBurstOn(shown_, table, burst, asciiMode, awaitingFollowUp_);
    shown_ = outcome.shown;
    return outcome;
}

void MonitorState::AnswerSent(std::uint32_t at) {
    awaitingFollowUp_ = true;
    answeredAt_ = at;
}

const MonitorShown& MonitorState::Progress(std::span<const std::uint8_t> received, int asciiMode) {
    shown_ = ProgressShown(received, asciiMode);
    return shown_;
}

void MonitorState::Clear() {
    shown_ = MonitorShown{};
}

}  // namespace zr5
