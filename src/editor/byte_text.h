#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// How a data byte becomes text in a data box and back. Every text here is a byte string in
// the Big5 code page; a "one-character text" is a text of exactly one byte.
namespace zr5 {

struct KeyName {
    std::uint8_t code;
    std::string_view label;  // Big5 bytes
};

// The 33 named key codes of a PC keyboard; code 255 (the empty byte) has the empty label.
const std::array<KeyName, 33>& KeyNameTable();

// '0'-'9' give 0-9, 'A'-'F' give 10-15, everything else (lower case too) gives -1.
int HexDigitValue(char c);
// One character gives its digit value, longer texts 16 * first + second; invalid characters
// count as -1, so the range is -17 to 255. The empty text has no digits and gives 0.
int HexTextValue(std::string_view text);

std::string ByteToHexText(std::uint8_t byte);      // "00" to "FF"
std::string ByteToDecimalText(std::uint8_t byte);  // "0" to "255"
// The text as a 32-bit decimal integer; 255 when it is empty, not an integer, or out of range.
std::int32_t DecimalTextToInt(std::string_view text);
// The low eight bits of DecimalTextToInt.
std::uint8_t DecimalTextToByte(std::string_view text);

std::string ByteToKeyNameText(std::uint8_t byte);
std::uint8_t KeyNameTextToByte(std::string_view text);

// A hexadecimal-kind data box in hexadecimal mode: empty gives 0xFF, otherwise the first
// one or two digit values taken modulo 256.
std::uint8_t HexKindByteFromText(std::string_view text);

// A byte count box: HexTextValue, 0 for an empty text, not reduced modulo 256.
int CountFromText(std::string_view text);

// PC key codes that typing in key-name mode knows.
inline constexpr int kKeyCodeEnter = 13;
inline constexpr int kKeyCodeSpace = 32;

// The text a key press leaves in a data box in key-name mode: the key's label when the
// table names its code, else the typed character exactly as typed, else nothing. A control
// character (what Ctrl with a letter produces) is no typed character.
std::string KeyNameTypingText(int keyCode, std::string_view typedCharacter);

}  // namespace zr5
