#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

// The keyboard picker's picture as a map: which key a mouse release over it means, and what
// a pick of that key writes into the main window's data boxes.
namespace zr5 {

// A row or key whose range has no bound on one side.
inline constexpr int kNoLowerBound = std::numeric_limits<int>::min();
inline constexpr int kNoUpperBound = std::numeric_limits<int>::max();

// A key of the picture: its inclusive X range in picture pixels and its PC key code. A key
// that prints a character writes that character in key-name mode; every other key writes its
// label from KeyNameTable. A letter key carries its capital letter; with the small letters
// shown it gives the small letter and its code instead.
struct KeyboardKey {
    int xFrom;
    int xTo;
    std::uint8_t code;
    char printed;  // 0 for a named key
    bool letter;
};

// A row of keys: its inclusive Y range and its keys from left to right.
struct KeyboardRow {
    int yFrom;
    int yTo;
    std::span<const KeyboardKey> keys;
};

inline constexpr int kKeyboardRowCount = 6;
const std::array<KeyboardRow, kKeyboardRowCount>& KeyboardRows();

// The code and the key-name text of the key under (x, y), for the picture with capital or
// small letters; nothing on a seam, an untargeted key or outside the rows.
struct KeyboardKeyValue {
    std::uint8_t code;
    std::string nameText;  // Big5
    bool operator==(const KeyboardKeyValue&) const = default;
};
std::optional<KeyboardKeyValue> KeyboardKeyAt(int x, int y, bool lowerCase);

// What one pick writes: the text for data box `box`, which CurrentDataField then passes.
struct KeyboardPick {
    int box;
    std::string text;  // Big5
    bool operator==(const KeyboardPick&) const = default;
};

// A release at (x, y): the key's name text when asciiMode is exactly 1, otherwise its code in
// two hexadecimal digits, for the box at currentDataField. Nothing when the release hits no
// key, and nothing when currentDataField names no data box: there is nowhere to write it, so
// the pick changes nothing, like a release on no key, and the index stays where typing
// leaves it past the last box.
std::optional<KeyboardPick> PickAt(int x, int y, bool lowerCase, int asciiMode,
                                   int currentDataField);

}  // namespace zr5
