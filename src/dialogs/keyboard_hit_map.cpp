/*
 * Turns a point on the keyboard picture into the text a pick writes and the data box it goes to.
 * PickAt checks the box index, then calls KeyboardKeyAt, which looks the key up with FindKey in
 * the constant row tables and chooses its code and name text. Nothing here keeps state between
 * calls, so the result depends only on the arguments and the tables.
 */
#include "dialogs/keyboard_hit_map.h"

#include <utility>

#include "editor/byte_text.h"
#include "model/key_table.h"

namespace zr5 {

namespace {

// The zero printed character is what sends the key on to ByteToKeyNameText in KeyboardKeyAt.
constexpr KeyboardKey Named(int xFrom, int xTo, std::uint8_t code) {
    return {xFrom, xTo, code, 0, false};
}

constexpr KeyboardKey Printed(int xFrom, int xTo, std::uint8_t code, char printed) {
    return {xFrom, xTo, code, printed, false};
}

// The capital's character code serves as the key code too, so 'Q' stores 81 in both fields.
constexpr KeyboardKey Letter(int xFrom, int xTo, char capital) {
    return {xFrom, xTo, static_cast<std::uint8_t>(capital), capital, true};
}

// 32 in ASCII: 'Q' is 81 and 'q' is 113, which is also the code of the key at X 54 to 78 in row 1,
// so in hexadecimal mode both write the same text.
constexpr int kSmallLetterOffset = 'a' - 'A';

// The codes are the PC keyboard's virtual-key codes; the punctuation keys' codes are not
// their characters' codes. The picture's Print key (row 1, X 382 to 420) and the blank key
// right of the up arrow are no targets.
constexpr std::array kRow1{
    Named(kNoLowerBound, 25, 27), Named(27, 52, 112),   Named(54, 78, 113),   Named(80, 104, 114),
    Named(106, 130, 115),         Named(132, 156, 116), Named(158, 182, 117), Named(184, 208, 118),
    Named(210, 234, 119),         Named(236, 260, 120), Named(262, 286, 121), Named(288, 312, 122),
    Named(314, 338, 123),         Named(340, 380, 19),
};

constexpr std::array kRow2{
    Printed(kNoLowerBound, 25, 192, '`'),
    Printed(27, 52, 49, '1'),
    Printed(54, 78, 50, '2'),
    Printed(80, 104, 51, '3'),
    Printed(106, 130, 52, '4'),
    Printed(132, 156, 53, '5'),
    Printed(158, 182, 54, '6'),
    Printed(184, 208, 55, '7'),
    Printed(210, 234, 56, '8'),
    Printed(236, 260, 57, '9'),
    Printed(262, 286, 48, '0'),
    Printed(288, 312, 189, '-'),
    Printed(314, 338, 187, '='),
    Named(340, 380, 8),
    Named(382, 420, 145),
};

constexpr std::array kRow3{
    Named(kNoLowerBound, 42, 9), Letter(44, 68, 'Q'),          Letter(70, 94, 'W'),
    Letter(96, 120, 'E'),        Letter(122, 146, 'R'),        Letter(148, 172, 'T'),
    Letter(174, 198, 'Y'),       Letter(200, 224, 'U'),        Letter(226, 250, 'I'),
    Letter(252, 276, 'O'),       Letter(278, 302, 'P'),        Printed(304, 328, 219, '['),
    Printed(330, 354, 221, ']'), Printed(356, 380, 220, '\\'), Named(382, 420, 36),
};

constexpr std::array kRow4{
    Named(kNoLowerBound, 52, 20), Letter(54, 78, 'A'),         Letter(80, 104, 'S'),
    Letter(106, 130, 'D'),        Letter(132, 156, 'F'),       Letter(158, 182, 'G'),
    Letter(184, 208, 'H'),        Letter(210, 234, 'J'),       Letter(236, 260, 'K'),
    Letter(262, 286, 'L'),        Printed(288, 312, 186, ';'), Printed(314, 338, 222, '\''),
    Named(340, 380, 13),          Named(382, 420, 33),
};

constexpr std::array kRow5{
    Named(kNoLowerBound, 68, 16), Letter(70, 94, 'Z'),         Letter(96, 120, 'X'),
    Letter(122, 146, 'C'),        Letter(148, 172, 'V'),       Letter(174, 198, 'B'),
    Letter(200, 224, 'N'),        Letter(226, 250, 'M'),       Printed(252, 276, 188, ','),
    Printed(278, 302, 190, '.'),  Printed(304, 328, 191, '/'), Named(330, 354, 38),
    Named(382, 420, 34),
};

constexpr std::array kRow6{
    Named(kNoLowerBound, 25, 17), Named(27, 52, 18),   Named(54, 78, 45),
    Named(80, 104, 46),           Named(106, 302, 32), Named(304, 328, 37),
    Named(330, 354, 40),          Named(356, 380, 39), Named(382, 420, 35),
};

// The row ranges do not overlap, so the first row holding y settles the search. At (303, 150) that
// is row 6, where one key ends at 302 and the next starts at 304, so the result is null; y 28 lies
// between rows 1 and 2 and gives null too.
const KeyboardKey* FindKey(int x, int y) {
    for (const KeyboardRow& row : KeyboardRows()) {
        if (y < row.yFrom || y > row.yTo) {
            continue;
        }
        for (const KeyboardKey& key : row.keys) {
            if (x >= key.xFrom && x <= key.xTo) {
                return &key;
            }
        }
        return nullptr;
    }
    return nullptr;
}

}  // namespace

const std::array<KeyboardRow, kKeyboardRowCount>& KeyboardRows() {
    // Each row holds a span, not a copy, so the key arrays must keep static storage as they do
    // here.
    static const std::array<KeyboardRow, kKeyboardRowCount> rows{{
        {kNoLowerBound, 26, kRow1},
        {32, 56, kRow2},
        {60, 84, kRow3},
        {88, 112, kRow4},
        {116, 140, kRow5},
        {144, kNoUpperBound, kRow6},
    }};
    return rows;
}

std::optional<KeyboardKeyValue> KeyboardKeyAt(int x, int y, bool lowerCase) {
    const KeyboardKey* key = FindKey(x, y);
    if (key == nullptr) {
        return std::nullopt;
    }
    if (key->letter && lowerCase) {
        const auto small = static_cast<std::uint8_t>(key->code + kSmallLetterOffset);
        return KeyboardKeyValue{small, std::string(1, static_cast<char>(small))};
    }
    // Capital letters come through here as well as punctuation: ';' gives code 186 with the text
    // ";".
    if (key->printed != 0) {
        return KeyboardKeyValue{key->code, std::string(1, key->printed)};
    }
    return KeyboardKeyValue{key->code, ByteToKeyNameText(key->code)};
}

std::optional<KeyboardPick> PickAt(int x, int y, bool lowerCase, int asciiMode,
                                   int currentDataField) {
    // TForm4::Image3MouseUp indexes its box array with the returned box and relies on this range.
    if (currentDataField < 0 || currentDataField >= kDataCount) {
        return std::nullopt;
    }
    std::optional<KeyboardKeyValue> key = KeyboardKeyAt(x, y, lowerCase);
    if (!key) {
        return std::nullopt;
    }
    // For 'A' on the capital picture, mode 1 gives "A" and mode 0 gives "41".
    return KeyboardPick{currentDataField,
                        asciiMode == 1 ? std::move(key->nameText) : ByteToHexText(key->code)};
}

}  // namespace zr5
