/*
 * Checks the time one character takes on the line and the wait for an output queue to empty. The
 * wait asks through a callable, here supplied by ScriptedQueue, which also counts the questions,
 * so no device is needed.
 */
#include "serial/output_drain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace zr5 {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(CharacterTime, CountsStartDataParityAndStopBitsRoundedUp) {
    struct Row {
        SerialSettings settings;
        microseconds time;
    };
    // For 19200 baud, 8 data bits, odd parity and one stop bit, 1 + 8 + 1 + 1 = 11 bits take 572.9
    // microseconds, rounded up to 573. A rate of 0 gives 0.
    const Row rows[] = {
        {{1200, 8, Parity::None, StopBits::One}, microseconds{8334}},  // 10 bits
        {{1200, 7, Parity::Even, StopBits::Two}, microseconds{9167}},  // 11 bits
        {{19200, 8, Parity::Odd, StopBits::One}, microseconds{573}},   // 11 bits
        {{19200, 8, Parity::Even, StopBits::Two}, microseconds{625}},  // 12 bits
        {{38400, 7, Parity::None, StopBits::One}, microseconds{235}},  // 9 bits
        {{0, 8, Parity::None, StopBits::One}, microseconds{0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CharacterTime(row.settings), row.time) << row.settings.baudRate;
    }
}

// The queue as a script: each question takes the next answer, the last one stays.
class ScriptedQueue {
public:
    explicit ScriptedQueue(std::vector<std::optional<std::size_t>> answers)
        : answers_(std::move(answers)) {}

    // The callable keeps a pointer to this queue, so the queue must outlive it.
    QueuedOutput Asker() {
        return [this] {
            ++asked_;
            // Counting first makes the first question index 0. With one answer, the third gives
            // min(3, 1) - 1 = 0 again. The list must not be empty, or the subtraction would wrap.
            const std::size_t at = std::min(asked_, answers_.size()) - 1;
            return answers_[at];
        };
    }
    std::size_t Asked() const { return asked_; }

private:
    std::vector<std::optional<std::size_t>> answers_;
    std::size_t asked_ = 0;
};

TEST(WaitForEmptyOutput, EndsWhenTheQueueEmpties) {
    ScriptedQueue queue({3, 2, 2, 0});
    EXPECT_TRUE(WaitForEmptyOutput(queue.Asker(), microseconds{100}, milliseconds{60'000}));
    EXPECT_EQ(queue.Asked(), 4u);
}

TEST(WaitForEmptyOutput, FailsWhenBytesAreLeftAtTheLimitOrTheQueueCannotBeAsked) {
    ScriptedQueue stuck({5});
    // The queue stays at 5, so only the 20 ms limit can end this wait.
    EXPECT_FALSE(WaitForEmptyOutput(stuck.Asker(), microseconds{100}, milliseconds{20}));

    ScriptedQueue failing({4, std::nullopt});
    EXPECT_FALSE(WaitForEmptyOutput(failing.Asker(), microseconds{100}, milliseconds{60'000}));
    EXPECT_EQ(failing.Asked(), 2u);

    // Without any time at all, an empty queue still counts as drained.
    ScriptedQueue empty({0});
    EXPECT_TRUE(WaitForEmptyOutput(empty.Asker(), microseconds{100}, milliseconds{0}));
}

}  // namespace
}  // namespace zr5
