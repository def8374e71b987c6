#include "testing/transmission_command.h"

#include <algorithm>

#include "editor/byte_text.h"
#include "model/key_record.h"
#include "model/key_table.h"

namespace zr5 {
namespace {

constexpr std::size_t kPressCommandSize = 8;
constexpr std::array<std::uint8_t, 7> kPressPattern{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFE};
constexpr std::uint8_t kPressFrameEnd = 0xFF;

// Positions in the last nine bytes of the equipment's answer.
constexpr std::size_t kCommandLetterAt = 3;
constexpr std::size_t kValueHighAt = 6;
constexpr std::size_t kValueLowAt = 7;
constexpr std::uint8_t kWriteLetter = 'W';

constexpr int kLowestValue = 0;
constexpr int kHighestValue = 255;

// Intervals of the repeating items 3 to 11, by item index - 3. The item texts name other
// times; the equipment has always been driven at these.
constexpr std::array<int, 9> kRepeatIntervalsMs{100, 200, 300, 500, 1000, 2000, 3000, 5000, 10000};
constexpr int kFirstRepeatIndex = 3;

// A digit of the test command or of the equipment's answer: an invalid one counts as 0.
int DigitOrZero(std::uint8_t byte) {
    return std::max(HexDigitValue(static_cast<char>(byte)), 0);
}

}  // namespace

// CheckBox2 and CheckBox3 are options 1 and 2, which keep a follow-up command after the key's
// own: the command ends where the follow-up begins.
int CommandLengthLimit(bool checkBox2, bool checkBox3) {
    if (checkBox3) {
        return data::kFollowUpOption2;
    }
    if (checkBox2) {
        return data::kFollowUpOption1;
    }
    return data::kTxBytes;
}

// A box of a single character is read as one digit, the way storing the key reads it, so
// that "7" is tried as the 07 it will be stored as.
std::uint8_t TestCommandHexByte(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    const auto high = static_cast<std::uint8_t>(text[0]);
    if (text.size() == 1) {
        return static_cast<std::uint8_t>(DigitOrZero(high));
    }
    const auto low = static_cast<std::uint8_t>(text[1]);
    return static_cast<std::uint8_t>(16 * DigitOrZero(high) + DigitOrZero(low));
}

// When none of the boxes within the limit is empty, the command is all of them: the user
// filled every box the limit lets through and would expect each to be sent.
std::vector<std::uint8_t> BuildTestCommand(std::span<const std::string> boxTexts, int asciiMode,
                                           int limit) {
    const std::size_t considered =
        std::min(boxTexts.size(), static_cast<std::size_t>(std::max(limit, 0)));
    std::vector<std::uint8_t> command;
    for (std::size_t i = 0; i < considered && !boxTexts[i].empty(); ++i) {
        const std::string& text = boxTexts[i];
        command.push_back(asciiMode == 1 ? static_cast<std::uint8_t>(text[0])
                                         : TestCommandHexByte(text));
    }
    return command;
}

SendMode SendModeForIndex(int index) {
    if (index < kFirstRepeatIndex) {
        return {SendMode::Kind::OneShot, 0};
    }
    const auto repeat = static_cast<std::size_t>(index - kFirstRepeatIndex);
    if (repeat < kRepeatIntervalsMs.size()) {
        return {SendMode::Kind::Repeat, kRepeatIntervalsMs[repeat]};
    }
    return {SendMode::Kind::Nothing, 0};
}

std::optional<TestFrame> PressFrameFor(std::span<const std::uint8_t> command, int asciiMode) {
    if (asciiMode != 0 || command.size() != kPressCommandSize ||
        !std::equal(kPressPattern.begin(), kPressPattern.end(), command.begin())) {
        return std::nullopt;
    }
    TestFrame frame{};
    std::copy(command.begin(), command.end(), frame.begin());
    frame[kPressCommandSize] = kPressFrameEnd;
    return frame;
}

std::optional<ValueStep> StepReadValue(std::span<const std::uint8_t> answer, bool add, int step) {
    if (answer.size() < kTestFrameSize) {
        return std::nullopt;
    }
    ValueStep result;
    std::copy(answer.end() - kTestFrameSize, answer.end(), result.writeCommand.begin());
    TestFrame& command = result.writeCommand;
    const int read = 16 * DigitOrZero(command[kValueHighAt]) + DigitOrZero(command[kValueLowAt]);
    int value = add ? read + step : read - step;
    if (value > kHighestValue) {
        value = kHighestValue;
        result.limitReached = true;
    } else if (value < kLowestValue) {
        value = kLowestValue;
        result.limitReached = true;
    }
    result.value = value;
    const std::string digits = ByteToHexText(static_cast<std::uint8_t>(value));
    command[kValueHighAt] = static_cast<std::uint8_t>(digits[0]);
    command[kValueLowAt] = static_cast<std::uint8_t>(digits[1]);
    command[kCommandLetterAt] = kWriteLetter;
    return result;
}

std::string AnswerText(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        text += ByteToHexText(byte);
    }
    return text;
}

}  // namespace zr5
