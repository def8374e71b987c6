/*
 * Checks the functions that turn box texts into command bytes, choose between one-shot and
 * repeated sending, and build the frames sent for a press, a release or a stepped value. Every
 * test passes literal input and compares the result byte for byte, so no port, window or clock
 * takes part. The tests share no state and can run in any order.
 */
#include "testing/transmission_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a frame into a Bytes vector so that it can be compared with the expected byte lists.
Bytes FromFrame(const TestFrame& frame) {
    return {frame.begin(), frame.end()};
}

// `count` boxes holding "01", "02", ... "0A", ... and the rest of the 100 empty.
std::vector<std::string> NumberedBoxes(int count) {
    // 100 boxes are more than the largest limit of 48, so a full set is cut by the limit and not
    // by the end of the vector.
    std::vector<std::string> boxes(100);
    for (int i = 0; i < count; ++i) {
        // Room for two hex digits and the terminating null. Counts up to 100 fit, since 100 is
        // "64"; a value above 255 would be cut short by snprintf.
        char text[3];
        std::snprintf(text, sizeof text, "%02X", i + 1);
        boxes[static_cast<std::size_t>(i)] = text;
    }
    return boxes;
}

TEST(TestCommand, LengthLimitFromTheTwoOptionBoxes) {
    EXPECT_EQ(CommandLengthLimit(false, false), 48);
    EXPECT_EQ(CommandLengthLimit(true, false), 16);
    EXPECT_EQ(CommandLengthLimit(false, true), 32);
    EXPECT_EQ(CommandLengthLimit(true, true), 32);  // CheckBox3 decides
}

TEST(TestCommand, StopsAtTheFirstEmptyBoxWithinTheLimit) {
    // The "36" behind the gap must not be sent: an empty box ends the command and is not skipped.
    // With limit 4 the cut comes before the gap is reached.
    const std::vector<std::string> boxes{"05", "31", "32", "33", "34", "35", "", "36"};
    EXPECT_EQ(BuildTestCommand(boxes, 0, 48), (Bytes{0x05, 0x31, 0x32, 0x33, 0x34, 0x35}));
    EXPECT_EQ(BuildTestCommand(boxes, 0, 4), (Bytes{0x05, 0x31, 0x32, 0x33}));

    const std::vector<std::string> noCount{"", "31", "32"};
    EXPECT_TRUE(BuildTestCommand(noCount, 0, 48).empty());
}

// Boxes beyond the limit never count, however many are filled; with none of the boxes within
// the limit empty, the command is the whole limit.
TEST(TestCommand, LimitsOf16And32And48Boxes) {
    const std::vector<std::string> twenty = NumberedBoxes(20);
    EXPECT_EQ(BuildTestCommand(twenty, 0, 16).size(), 16u);
    EXPECT_EQ(BuildTestCommand(twenty, 0, 32).size(), 20u);
    const std::vector<std::string> all = NumberedBoxes(100);
    const Bytes command = BuildTestCommand(all, 0, 48);
    ASSERT_EQ(command.size(), 48u);
    EXPECT_EQ(command.front(), 0x01);
    // Box n holds the value n, so a last byte of 0x30, which is 48, shows that the command ends
    // exactly at box 48.
    EXPECT_EQ(command.back(), 0x30);
    EXPECT_EQ(BuildTestCommand(NumberedBoxes(31), 0, 32).size(), 31u);
}

TEST(TestCommand, HexadecimalBoxes) {
    struct Case {
        std::string text;
        std::uint8_t byte;
    };
    // A box that isn't empty always gives one byte, even if no character in it is a valid digit.
    // Lower-case letters count as invalid, so "ff" gives 0x00, and a single "7" fills the low
    // digit: 0x07, not 0x70.
    const Case cases[] = {
        {"A5", 0xA5},       {"FF", 0xFF}, {"00", 0x00}, {"A5C", 0xA5},  // bytes after two ignored
        {"G1", 0x01},       {"1G", 0x10}, {"ff", 0x00},                 // invalid digits count 0
        {" 5", 0x05},       {"7", 0x07},  {"G", 0x00},                  // one character: one digit
        {"\xA1\xF6", 0x00},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> boxes{c.text};
        // The braces make a vector of one element; parentheses would make c.byte zero bytes.
        EXPECT_EQ(BuildTestCommand(boxes, 0, 48), Bytes{c.byte}) << '"' << c.text << '"';
    }
}

// Key-name mode sends each box's first byte: a key name its first letter.
TEST(TestCommand, KeyNameBoxesSendTheirFirstByte) {
    // "0A" sends 0x30, the character '0', and not the value 0x0A. The two-byte character sends
    // only its first byte, 0xA1.
    const std::vector<std::string> boxes{"A", "Enter", " Space", "\xA1\xF6", "0A", "\x0D", ""};
    EXPECT_EQ(BuildTestCommand(boxes, 1, 48), (Bytes{0x41, 0x45, 0x20, 0xA1, 0x30, 0x0D}));
}

TEST(TestCommand, SendModeTable) {
    using Kind = SendMode::Kind;
    // Items up to 2, including -1, send once; items 3 to 11 repeat at the given milliseconds; from
    // 12 on nothing is sent.
    const std::vector<std::pair<int, SendMode>> cases{
        {-1, {Kind::OneShot, 0}},    {0, {Kind::OneShot, 0}},   {1, {Kind::OneShot, 0}},
        {2, {Kind::OneShot, 0}},     {3, {Kind::Repeat, 100}},  {4, {Kind::Repeat, 200}},
        {5, {Kind::Repeat, 300}},    {6, {Kind::Repeat, 500}},  {7, {Kind::Repeat, 1000}},
        {8, {Kind::Repeat, 2000}},   {9, {Kind::Repeat, 3000}}, {10, {Kind::Repeat, 5000}},
        {11, {Kind::Repeat, 10000}}, {12, {Kind::Nothing, 0}},  {57, {Kind::Nothing, 0}},
    };
    for (const auto& [index, mode] : cases) {
        EXPECT_EQ(SendModeForIndex(index), mode) << "item " << index;
    }
}

TEST(TestCommand, PressAndReleaseFrames) {
    const Bytes press{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFE, 0x01};
    const std::optional<TestFrame> frame = PressFrameFor(press, 0);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(FromFrame(*frame), (Bytes{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFE, 0x01, 0xFF}));
    EXPECT_EQ(FromFrame(kReleaseFrame),
              (Bytes{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFC, 0x00, 0xFF}));

    EXPECT_FALSE(PressFrameFor(press, 1).has_value());  // key-name mode
    const Bytes otherCommand{0x0A, 0xAA, 0xA0, 0x05, 0x0C, 0x00, 0xFC, 0x01};
    EXPECT_FALSE(PressFrameFor(otherCommand, 0).has_value());
    const Bytes shorter(press.begin(), press.end() - 1);
    EXPECT_FALSE(PressFrameFor(shorter, 0).has_value());
    // With 0xFF added these are exactly the bytes of the press frame, yet they are refused: only
    // the eight-byte command matches.
    Bytes longer = press;
    longer.push_back(0xFF);
    EXPECT_FALSE(PressFrameFor(longer, 0).has_value());
}

TEST(TestCommand, ValueStepRewritesTheAnswer) {
    struct Case {
        const char* what;
        Bytes answer;
        bool add;
        int step;
        int value;
        bool limit;
        Bytes write;
    };
    // In the first case the digits 46 45 read as FE, 254; adding 5 gives 259, which is held at 255
    // and written as 46 46. The fourth byte changes from 0x52 to 0x57 and the others are carried
    // over, the last one included. The limit flag means the result was cut, so F0 + 15, exactly
    // 255, leaves it false.
    const Case cases[] = {
        {"FE + 5 clamps",
         {0x41, 0x42, 0x43, 0x52, 0x30, 0x30, 0x46, 0x45, 0x0D},
         true,
         5,
         255,
         true,
         {0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x46, 0x46, 0x0D}},
        {"02 - 3 clamps",
         {0x41, 0x42, 0x43, 0x52, 0x30, 0x30, 0x30, 0x32, 0x0D},
         false,
         3,
         0,
         true,
         {0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x30, 0x30, 0x0D}},
        {"step 0 sends the value back",
         {0x41, 0x42, 0x43, 0x52, 0x30, 0x30, 0x46, 0x45, 0x0D},
         true,
         0,
         254,
         false,
         {0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x46, 0x45, 0x0D}},
        {"F0 + 15 is 255 unclamped",
         {0x31, 0x32, 0x33, 0x52, 0x35, 0x36, 0x46, 0x30, 0x0A},
         true,
         15,
         255,
         false,
         {0x31, 0x32, 0x33, 0x57, 0x35, 0x36, 0x46, 0x46, 0x0A}},
        {"05 - 5 is 0 unclamped",
         {0x31, 0x32, 0x33, 0x52, 0x35, 0x36, 0x30, 0x35, 0x0A},
         false,
         5,
         0,
         false,
         {0x31, 0x32, 0x33, 0x57, 0x35, 0x36, 0x30, 0x30, 0x0A}},
        {"only the last nine bytes count",
         {0x99, 0x98, 0x41, 0x42, 0x43, 0x52, 0x30, 0x30, 0x31, 0x30, 0x0D},
         true,
         1,
         17,
         false,
         {0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x31, 0x31, 0x0D}},
        {"invalid digits count 0",
         {0x41, 0x42, 0x43, 0x52, 0x30, 0x30, 0x67, 0x65, 0x0D},
         true,
         2,
         2,
         false,
         {0x41, 0x42, 0x43, 0x57, 0x30, 0x30, 0x30, 0x32, 0x0D}},
    };
    for (const Case& c : cases) {
        const std::optional<ValueStep> step = StepReadValue(c.answer, c.add, c.step);
        // An assertion that ends the test, because the lines below dereference the optional.
        ASSERT_TRUE(step.has_value()) << c.what;
        EXPECT_EQ(step->value, c.value) << c.what;
        EXPECT_EQ(step->limitReached, c.limit) << c.what;
        EXPECT_EQ(FromFrame(step->writeCommand), c.write) << c.what;
    }
}

TEST(TestCommand, ValueStepNeedsNineAnswerBytes) {
    EXPECT_FALSE(StepReadValue(Bytes{}, true, 1).has_value());
    // The value digits are all there and only the first byte is absent, but a short answer is
    // still refused as a whole.
    const Bytes eight{0x42, 0x43, 0x52, 0x30, 0x30, 0x46, 0x45, 0x0D};
    EXPECT_FALSE(StepReadValue(eight, true, 1).has_value());
}

TEST(TestCommand, AnswerTextIsUpperCaseHexPairs) {
    EXPECT_EQ(AnswerText(Bytes{0x4F, 0x4B, 0x0A, 0xFF, 0x00}), "4F4B0AFF00");
    EXPECT_EQ(AnswerText(Bytes{}), "");
}

}  // namespace
}  // namespace zr5
