#pragma once

#include <cstdint>
#include <span>

#include "model/key_table.h"
#include "testing/burst_match.h"

namespace zr5 {

// What the response monitor carries from one burst to the next: the texts its boxes show and
// whether an answer went out less than a second ago, so that the next burst is a follow-up.
// It holds no port and no window; whoever runs the monitor hands it each burst and the tick
// count, sends the answer it gives and shows the texts.
class MonitorState {
public:
    // Takes the burst received at tick `now` against `table` in display mode `asciiMode`. The
    // follow-up window that an earlier answer opened counts only until its second is over.
    BurstOutcome Evaluate(const KeyTable& table, std::span<const std::uint8_t> burst, int asciiMode,
                          std::uint32_t now);
    // The answer of the last burst has left at tick `at`: the follow-up window opens.
    void AnswerSent(std::uint32_t at);
    // A burst still growing shows alone, its bytes so far.
    const MonitorShown& Progress(std::span<const std::uint8_t> received, int asciiMode);
    // "清除": the boxes empty; a follow-up window stays open.
    void Clear();

    const MonitorShown& Shown() const { return shown_; }
    bool AwaitingFollowUp() const { return awaitingFollowUp_; }

private:
    MonitorShown shown_;
    bool awaitingFollowUp_ = false;
    std::uint32_t answeredAt_ = 0;
};

}  // namespace zr5
