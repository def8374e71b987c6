/*
 * Converts data bytes to box texts and back as hexadecimal, decimal or key names. Bad input is
 * never reported as an error: an invalid hexadecimal digit is reckoned as -1, while a bad decimal
 * text or an unknown name gives 255. The key-name functions share one table and search it before
 * falling back to the character itself.
 */
#include "editor/byte_text.h"

#include <charconv>
#include <cstdio>

namespace zr5 {

// Built on the first call and shared afterwards; the labels are views of literals, so they stay
// valid.
const std::array<KeyName, 33>& KeyNameTable() {
    // The arrows are Big5 double-byte characters; "Crtl" is the panel's own spelling.
    static const std::array<KeyName, 33> table{{
        {8, "Back"},      {9, "Tab"},       {13, "Enter"},    {16, "Shift"}, {17, "Crtl"},
        {18, "Alt"},      {19, "Pause"},    {20, "Caps"},     {27, "Esc"},   {32, " Space"},
        {33, "PgUp"},     {34, "PgDn"},     {35, "End"},      {36, "Home"},  {37, "\xA1\xF6"},
        {38, "\xA1\xF4"}, {39, "\xA1\xF7"}, {40, "\xA1\xF5"}, {45, "Ins"},   {46, "Del"},
        {112, "F1"},      {113, "F2"},      {114, "F3"},      {115, "F4"},   {116, "F5"},
        {117, "F6"},      {118, "F7"},      {119, "F8"},      {120, "F9"},   {121, "F10"},
        {122, "F11"},     {123, "F12"},     {145, "Scroll"},
    }};
    return table;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int HexTextValue(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (text.size() == 1) {
        return HexDigitValue(text[0]);
    }
    // An invalid digit still takes part: "1G" gives 16 - 1 = 15 and "GG" gives -17. Characters
    // after the second are ignored.
    return 16 * HexDigitValue(text[0]) + HexDigitValue(text[1]);
}

std::string ByteToHexText(std::uint8_t byte) {
    // Two digits and the terminating zero.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

std::string ByteToDecimalText(std::uint8_t byte) {
    return std::to_string(byte);
}

std::int32_t DecimalTextToInt(std::string_view text) {
    constexpr std::int32_t kNotANumber = 255;
    std::string_view digits = text;
    // from_chars takes a minus sign but no plus, so the plus is removed here. What follows must
    // not be a minus, or "+-5" would be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return kNotANumber;
        }
    }
    std::int32_t value = 0;
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    // from_chars stops at the first character it can't use, so "12a" is caught only by comparing
    // end with last. It skips no spaces, so " 12" gives 255 too.
    if (digits.empty() || error != std::errc{} || end != last) {
        return kNotANumber;
    }
    return value;
}

std::uint8_t DecimalTextToByte(std::string_view text) {
    // Values wrap instead of being limited: "256" gives 0 and "-1" gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(DecimalTextToInt(text)) & 0xFF);
}

std::string ByteToKeyNameText(std::uint8_t byte) {
    if (byte == 0xFF) {
        return {};
    }
    for (const KeyName& name : KeyNameTable()) {
        if (name.code == byte) {
            return std::string(name.label);
        }
    }
    // A byte without a name becomes a text of that one byte, so 65 gives "A", and
    // KeyNameTextToByte turns it back into 65.
    return std::string(1, static_cast<char>(byte));
}

std::uint8_t KeyNameTextToByte(std::string_view text) {
    for (const KeyName& name : KeyNameTable()) {
        if (name.label == text) {
            return name.code;
        }
    }
    if (text.size() == 1) {
        return static_cast<std::uint8_t>(text[0]);
    }
    // The empty text ends here as well, which matches the empty text ByteToKeyNameText gives for
    // 0xFF.
    return 0xFF;
}

std::uint8_t HexKindByteFromText(std::string_view text) {
    if (text.empty()) {
        return 0xFF;
    }
    const int d1 = HexDigitValue(text[0]);
    const int value = text.size() == 1 ? d1 : 16 * d1 + HexDigitValue(text[1]);
    // The mask brings negative values into byte range: "G" is -1 and gives 255, "GG" is -17 and
    // gives 239.
    return static_cast<std::uint8_t>(value & 0xFF);
}

int CountFromText(std::string_view text) {
    return text.empty() ? 0 : HexTextValue(text);
}

std::string KeyNameTypingText(int keyCode, std::string_view typedCharacter) {
    for (const KeyName& name : KeyNameTable()) {
        if (name.code == keyCode) {
            return std::string(name.label);
        }
    }
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // count as a control character.
    const bool control =
        typedCharacter.size() == 1 &&
        (static_cast<unsigned char>(typedCharacter[0]) < 0x20 || typedCharacter[0] == 0x7F);
    return control ? std::string() : std::string(typedCharacter);
}

}  // namespace zr5
