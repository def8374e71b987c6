/*
 * Pins down how a byte turns into text and back in three notations: key names, hexadecimal and
 * decimal. Tables of inputs and expected results are run row by row, with the row streamed into
 * the check so that a failure names it. Malformed text has a definite result here, not an error:
 * 0xFF for an unknown key name, -1 for a bad hex digit, 255 for decimal text that does not parse.
 * The tests share no state.
 */
#include "editor/byte_text.h"

#include <gtest/gtest.h>

namespace zr5 {
namespace {

TEST(KeyNameTable, LabelsBothWays) {
    const std::pair<int, std::string> cases[] = {
        {8, "Back"},      {13, "Enter"},    {17, "Crtl"},     {32, " Space"},
        {37, "\xA1\xF6"}, {38, "\xA1\xF4"}, {39, "\xA1\xF7"}, {40, "\xA1\xF5"},
        {112, "F1"},      {123, "F12"},     {145, "Scroll"},  {46, "Del"},
    };
    for (const auto& [code, label] : cases) {
        EXPECT_EQ(ByteToKeyNameText(static_cast<std::uint8_t>(code)), label) << code;
        EXPECT_EQ(KeyNameTextToByte(label), code) << label;
    }
    // The rows above are a sample; the size catches an entry added or dropped elsewhere in the
    // table.
    EXPECT_EQ(KeyNameTable().size(), 33u);
}

TEST(KeyNameText, UnnamedCodesAreTheirOwnCharacter) {
    EXPECT_EQ(ByteToKeyNameText(0x0A), std::string(1, '\x0A'));
    EXPECT_EQ(ByteToKeyNameText(0x41), "A");
    // Built with a count, because the literal "\0" would convert to an empty string, which is the
    // result for 0xFF.
    EXPECT_EQ(ByteToKeyNameText(0), std::string(1, '\0'));
    EXPECT_EQ(ByteToKeyNameText(0xFF), "");
    EXPECT_EQ(KeyNameTextToByte("a"), 'a');
}

TEST(KeyNameText, ComparisonIsExact) {
    EXPECT_EQ(KeyNameTextToByte("Space"), 0xFF);
    EXPECT_EQ(KeyNameTextToByte("f1"), 0xFF);
    EXPECT_EQ(KeyNameTextToByte("Ctrl"), 0xFF);
    EXPECT_EQ(KeyNameTextToByte(""), 0xFF);
    EXPECT_EQ(KeyNameTextToByte("ab"), 0xFF);
}

TEST(HexText, DigitValues) {
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('A'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    for (char c : {'a', 'f', 'G', ' ', '\xFF'}) {
        EXPECT_EQ(HexDigitValue(c), -1) << c;
    }
}

// Two digits give high * 16 + low, a bad digit counting as -1: "G1" is -16 + 1 = -15, whose low
// eight bits are 0xF1. A third character is ignored.
TEST(HexText, TextValuesAndHexKindBytes) {
    struct Case {
        std::string text;
        int value;
        int byte;
    };
    const Case cases[] = {
        {"7", 7, 0x07},   {"A5", 0xA5, 0xA5}, {"A5C", 0xA5, 0xA5}, {"G1", -15, 0xF1},
        {"G", -1, 0xFF},  {"ff", -17, 0xEF},  {"FF", 255, 0xFF},   {"00", 0, 0x00},
        {"2D", 45, 0x2D}, {"2E", 46, 0x2E},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexTextValue(c.text), c.value) << c.text;
        EXPECT_EQ(HexKindByteFromText(c.text), c.byte) << c.text;
    }
    // Empty text is a case of its own for the byte: HexTextValue gives 0 for it, not 255.
    EXPECT_EQ(HexKindByteFromText(""), 0xFF);
    EXPECT_EQ(CountFromText(""), 0);
    EXPECT_EQ(CountFromText("G1"), -15);
}

TEST(HexText, EveryTextHasAValue) {
    // The rules read at most two characters, and the empty text has none to read.
    const std::pair<std::string, int> cases[] = {
        {"", 0},           {std::string(1, '\0'), -1},
        {"\xFF", -1},      {std::string("\0\0", 2), -17},
        {"\xA1\xF6", -17}, {"F" + std::string(10000, 'x'), 239},
    };
    for (const auto& [text, value] : cases) {
        // Prints the length, as a row may hold NULs or 10,001 characters.
        EXPECT_EQ(HexTextValue(text), value) << text.size() << " bytes";
    }
}

TEST(ByteText, HexAndDecimalForms) {
    EXPECT_EQ(ByteToHexText(0x0A), "0A");
    EXPECT_EQ(ByteToHexText(0xFF), "FF");
    EXPECT_EQ(ByteToHexText(0), "00");
    EXPECT_EQ(ByteToDecimalText(0), "0");
    EXPECT_EQ(ByteToDecimalText(255), "255");
}

// 300 - 256 = 44. Both "-1" and "abc" end at 255, the first as the low bits of -1, the second as
// the fallback.
TEST(ByteText, DecimalTextKeepsTheLowEightBits) {
    const std::pair<std::string, int> cases[] = {
        {"300", 44}, {"abc", 255}, {"-1", 255},  {"256", 0},           {"", 255},
        {"12", 12},  {"0", 0},     {"12a", 255}, {"99999999999", 255},
    };
    for (const auto& [text, byte] : cases) {
        EXPECT_EQ(DecimalTextToByte(text), byte) << text;
    }
}

// Here -1 stays distinct from the fallback 255, which also covers 2147483648, one past the largest
// value.
TEST(ByteText, DecimalTextAsIntegerKeepsAllThirtyTwoBits) {
    const std::pair<std::string, std::int32_t> cases[] = {
        {"300", 300},        {"-1", -1}, {"", 255}, {"x", 255}, {"2147483647", 2147483647},
        {"2147483648", 255}, {"+7", 7},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(DecimalTextToInt(text), value) << text;
    }
}

// The key code's label wins over the typed text, so code 32 gives " Space" although " " was typed.
TEST(KeyNameTyping, LabelThenCharacterThenNothing) {
    EXPECT_EQ(KeyNameTypingText(112, ""), "F1");
    EXPECT_EQ(KeyNameTypingText(32, " "), " Space");
    EXPECT_EQ(KeyNameTypingText(16, ""), "Shift");
    EXPECT_EQ(KeyNameTypingText('A', "a"), "a");  // the case as typed
    EXPECT_EQ(KeyNameTypingText('1', "1"), "1");
    EXPECT_EQ(KeyNameTypingText(0, ""), "");
    // Ctrl+A, Ctrl+Z and Ctrl+Backspace type control characters, which name no byte.
    EXPECT_EQ(KeyNameTypingText('A', "\x01"), "");
    EXPECT_EQ(KeyNameTypingText('Z', "\x1a"), "");
    EXPECT_EQ(KeyNameTypingText(0, "\x7f"), "");
}

}  // namespace
}  // namespace zr5
