#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The pure rules of the test transmission: which bytes a press of "發射" sends, how often,
// in which frame, and how a value step rewrites the equipment's answer.
namespace zr5 {

// How many data boxes the command may take: 16 with CheckBox2, 32 with CheckBox3 (which wins
// when both are checked), 48 with neither.
int CommandLengthLimit(bool checkBox2, bool checkBox3);

// The command from the data boxes' texts as they are shown (Big5 bytes, box 0 first): one
// byte per box up to the first empty box among the first `limit`. Empty when box 0 is empty.
// asciiMode 1 takes each box's first byte; 0 reads its hexadecimal digits.
std::vector<std::uint8_t> BuildTestCommand(std::span<const std::string> boxTexts, int asciiMode,
                                           int limit);

// One box in hexadecimal mode: the first two characters as high and low digit, where only
// "0" to "9" and "A" to "F" count and any other character contributes 0.
std::uint8_t TestCommandHexByte(const std::string& text);

// What a press does with the send-mode list's item index.
struct SendMode {
    enum class Kind { OneShot, Repeat, Nothing };
    Kind kind = Kind::OneShot;
    int intervalMs = 0;  // for Repeat
    bool operator==(const SendMode&) const = default;
};
SendMode SendModeForIndex(int index);

inline constexpr std::size_t kTestFrameSize = 9;
using TestFrame = std::array<std::uint8_t, kTestFrameSize>;

// What the release sends after a press frame went out.
inline constexpr TestFrame kReleaseFrame{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFC, 0x00, 0xFF};

// An eight-byte command in hexadecimal mode that begins 0A AA A0 05 0C 00 FE goes out as a
// press frame: the command followed by FF. Nothing for any other command or mode.
std::optional<TestFrame> PressFrameFor(std::span<const std::uint8_t> command, int asciiMode);

// One value step on the equipment's answer: the two hexadecimal digits before the answer's
// last byte, plus or minus `step`, kept within 0 to 255.
struct ValueStep {
    int value = 0;
    bool limitReached = false;  // the value had to be clamped
    TestFrame writeCommand{};   // the answer's last nine bytes, rewritten
    bool operator==(const ValueStep&) const = default;
};
// Nothing when the answer is shorter than the nine bytes the write command is made of.
std::optional<ValueStep> StepReadValue(std::span<const std::uint8_t> answer, bool add, int step);

// The result box's text: each byte as two upper-case hexadecimal digits, no separators.
std::string AnswerText(std::span<const std::uint8_t> bytes);

}  // namespace zr5
