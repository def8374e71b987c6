/*
 * Checks the keyboard picker's hit test, which turns a point on the picture into a key and then
 * into the text for a data box. The expected keys are a table of their own, not read from the code
 * under test, so a wrong bound or code there shows up as a difference. PickAt is tried on and
 * beside the keys of that table, in both pictures and in several modes, while KeyboardKeyAt is
 * asked directly about places without a key. The last test covers the range of box indexes that a
 * pick accepts.
 */
#include "dialogs/keyboard_hit_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zr5 {
namespace {

// The picker's keys as the picture is laid out, written out here on their own: row, inclusive
// X range, then hexadecimal and key-name text with capital letters and with small letters.
struct ExpectedKey {
    // Counts from 1, so the matching entry of kRowYs is at row - 1.
    int row;
    int xFrom;  // kNoLowerBound for a row's first key
    int xTo;
    std::string hex;
    std::string name;
    std::string smallHex;
    std::string smallName;
};

// A key that reads the same in both pictures: its small-letter fields are copies of the capital
// ones, so the tests need no special case for it.
ExpectedKey Key(int row, int from, int to, std::string hex, std::string name) {
    return {row, from, to, hex, name, hex, name};
}

// A letter key, whose code and name both change with the picture. The small letter's code is 20
// hexadecimal above the capital's, as in ASCII: Q is 51 and q is 71.
ExpectedKey Letter(int row, int from, int to, std::string hex, std::string name,
                   std::string smallHex, std::string smallName) {
    return {row, from, to, hex, name, smallHex, smallName};
}

// Short form that keeps the table readable. The first key of a row has no left bound, so a point
// left of the picture still belongs to it.
constexpr int kOpen = kNoLowerBound;

// Built once, on the first call. Hexadecimal texts are not unique: "71" stands for F2 as well as
// for the small q, and "70" for F1 and the small p. A match therefore says something only together
// with the position that was picked.
const std::vector<ExpectedKey>& ExpectedKeys() {
    static const std::vector<ExpectedKey> keys{
        Key(1, kOpen, 25, "1B", "Esc"),
        Key(1, 27, 52, "70", "F1"),
        Key(1, 54, 78, "71", "F2"),
        Key(1, 80, 104, "72", "F3"),
        Key(1, 106, 130, "73", "F4"),
        Key(1, 132, 156, "74", "F5"),
        Key(1, 158, 182, "75", "F6"),
        Key(1, 184, 208, "76", "F7"),
        Key(1, 210, 234, "77", "F8"),
        Key(1, 236, 260, "78", "F9"),
        Key(1, 262, 286, "79", "F10"),
        Key(1, 288, 312, "7A", "F11"),
        Key(1, 314, 338, "7B", "F12"),
        Key(1, 340, 380, "13", "Pause"),

        Key(2, kOpen, 25, "C0", "`"),
        Key(2, 27, 52, "31", "1"),
        Key(2, 54, 78, "32", "2"),
        Key(2, 80, 104, "33", "3"),
        Key(2, 106, 130, "34", "4"),
        Key(2, 132, 156, "35", "5"),
        Key(2, 158, 182, "36", "6"),
        Key(2, 184, 208, "37", "7"),
        Key(2, 210, 234, "38", "8"),
        Key(2, 236, 260, "39", "9"),
        Key(2, 262, 286, "30", "0"),
        Key(2, 288, 312, "BD", "-"),
        Key(2, 314, 338, "BB", "="),
        Key(2, 340, 380, "08", "Back"),
        Key(2, 382, 420, "91", "Scroll"),

        Key(3, kOpen, 42, "09", "Tab"),
        Letter(3, 44, 68, "51", "Q", "71", "q"),
        Letter(3, 70, 94, "57", "W", "77", "w"),
        Letter(3, 96, 120, "45", "E", "65", "e"),
        Letter(3, 122, 146, "52", "R", "72", "r"),
        Letter(3, 148, 172, "54", "T", "74", "t"),
        Letter(3, 174, 198, "59", "Y", "79", "y"),
        Letter(3, 200, 224, "55", "U", "75", "u"),
        Letter(3, 226, 250, "49", "I", "69", "i"),
        Letter(3, 252, 276, "4F", "O", "6F", "o"),
        Letter(3, 278, 302, "50", "P", "70", "p"),
        Key(3, 304, 328, "DB", "["),
        Key(3, 330, 354, "DD", "]"),
        Key(3, 356, 380, "DC", "\\"),
        Key(3, 382, 420, "24", "Home"),

        Key(4, kOpen, 52, "14", "Caps"),
        Letter(4, 54, 78, "41", "A", "61", "a"),
        Letter(4, 80, 104, "53", "S", "73", "s"),
        Letter(4, 106, 130, "44", "D", "64", "d"),
        Letter(4, 132, 156, "46", "F", "66", "f"),
        Letter(4, 158, 182, "47", "G", "67", "g"),
        Letter(4, 184, 208, "48", "H", "68", "h"),
        Letter(4, 210, 234, "4A", "J", "6A", "j"),
        Letter(4, 236, 260, "4B", "K", "6B", "k"),
        Letter(4, 262, 286, "4C", "L", "6C", "l"),
        Key(4, 288, 312, "BA", ";"),
        Key(4, 314, 338, "DE", "'"),
        Key(4, 340, 380, "0D", "Enter"),
        Key(4, 382, 420, "21", "PgUp"),

        Key(5, kOpen, 68, "10", "Shift"),
        Letter(5, 70, 94, "5A", "Z", "7A", "z"),
        Letter(5, 96, 120, "58", "X", "78", "x"),
        Letter(5, 122, 146, "43", "C", "63", "c"),
        Letter(5, 148, 172, "56", "V", "76", "v"),
        Letter(5, 174, 198, "42", "B", "62", "b"),
        Letter(5, 200, 224, "4E", "N", "6E", "n"),
        Letter(5, 226, 250, "4D", "M", "6D", "m"),
        Key(5, 252, 276, "BC", ","),
        Key(5, 278, 302, "BE", "."),
        Key(5, 304, 328, "BF", "/"),
        Key(5, 330, 354, "26", "\xA1\xF4"),  // up arrow
        Key(5, 382, 420, "22", "PgDn"),

        Key(6, kOpen, 25, "11", "Crtl"),
        Key(6, 27, 52, "12", "Alt"),
        Key(6, 54, 78, "2D", "Ins"),
        Key(6, 80, 104, "2E", "Del"),
        Key(6, 106, 302, "20", " Space"),
        Key(6, 304, 328, "25", "\xA1\xF6"),  // left arrow
        Key(6, 330, 354, "28", "\xA1\xF5"),  // down arrow
        Key(6, 356, 380, "27", "\xA1\xF7"),  // right arrow
        Key(6, 382, 420, "23", "End"),
    };
    return keys;
}

// Y values inside each row, its bounds included; rows 1 and 6 run on above and below the
// picture.
const std::vector<std::vector<int>> kRowYs{
    {-40, 0, 13, 26}, {32, 44, 56}, {60, 72, 84}, {88, 100, 112}, {116, 128, 140}, {144, 169, 900},
};

// The text one pick writes into box 0, or "(none)".
std::string Picked(int x, int y, bool lowerCase, int asciiMode) {
    // Box index 0 is within the accepted range, so an empty result here can only mean that the
    // point hit no key.
    const std::optional<KeyboardPick> pick = PickAt(x, y, lowerCase, asciiMode, 0);
    if (!pick) {
        return "(none)";
    }
    EXPECT_EQ(pick->box, 0);
    return pick->text;
}

// Labels a failure with the point, the picture and the mode, since one test line is run for
// thousands of combinations.
std::string Where(int x, int y, bool lowerCase, int asciiMode) {
    return "x " + std::to_string(x) + ", y " + std::to_string(y) + (lowerCase ? ", small" : "") +
           ", mode " + std::to_string(asciiMode);
}

TEST(KeyboardHitMap, EveryKeyAcrossItsWholeRangeInBothPicturesAndModes) {
    for (const ExpectedKey& key : ExpectedKeys()) {
        // A key with a left bound is probed at both ends and in the middle, Q for example at 44,
        // 56 and 68. A row's first key is also probed outside the picture: Esc at -30, 0, 12 and
        // 25.
        const std::vector<int> xs =
            key.xFrom == kOpen ? std::vector<int>{-30, 0, key.xTo / 2, key.xTo}
                               : std::vector<int>{key.xFrom, (key.xFrom + key.xTo) / 2, key.xTo};
        for (const int x : xs) {
            for (const int y : kRowYs[static_cast<std::size_t>(key.row - 1)]) {
                // The picture decides which pair of texts applies, and the mode decides which of
                // the pair is written, so each point is tried in all combinations.
                for (const bool small : {false, true}) {
                    const std::string& hex = small ? key.smallHex : key.hex;
                    const std::string& name = small ? key.smallName : key.name;
                    EXPECT_EQ(Picked(x, y, small, 0), hex) << Where(x, y, small, 0);
                    EXPECT_EQ(Picked(x, y, small, 1), name) << Where(x, y, small, 1);
                    // Only exactly 1 means key-name mode.
                    EXPECT_EQ(Picked(x, y, small, 2), hex) << Where(x, y, small, 2);
                }
            }
        }
    }
}

// Keys in a row are separated by at least one column that belongs to none. F1 starts at 27 and Esc
// ends at 25, so x = 26 has to give nothing.
TEST(KeyboardHitMap, TheColumnLeftOfEveryKeyIsASeam) {
    for (const ExpectedKey& key : ExpectedKeys()) {
        // A row's first key is open to the left and has no such column.
        if (key.xFrom == kOpen) {
            continue;
        }
        for (const int y : kRowYs[static_cast<std::size_t>(key.row - 1)]) {
            EXPECT_EQ(Picked(key.xFrom - 1, y, false, 0), "(none)")
                << Where(key.xFrom - 1, y, 0, 0);
        }
    }
}

TEST(KeyboardHitMap, ReleasesThatHitNoKey) {
    // Each entry is tried as a full grid: every x with every y, in both pictures. `what` names the
    // entry in the failure text.
    struct Miss {
        const char* what;
        std::vector<int> xs;
        std::vector<int> ys;
    };
    // The values are the edges of the keyless places. Between rows 1 and 2 these are y 27 to 31,
    // and there even x = -5 hits nothing. Row 1 ends with Pause at 380, row 5 has no key from 355
    // to 381, and no row reaches beyond 420.
    const std::vector<Miss> misses{
        {"between rows",
         {-5, 10, 200, 303, 400},
         {27, 28, 29, 30, 31, 57, 58, 59, 85, 86, 87, 113, 114, 115, 141, 142, 143}},
        {"seam after Esc", {26}, {0, 26}},
        {"Print key and beyond in row 1", {381, 382, 400, 420, 421}, {-3, 0, 26}},
        {"blank key in row 5", {355, 356, 368, 380, 381}, {116, 140}},
        {"right of every row", {421, 422, 5000}, {0, 44, 72, 100, 128, 169, 200}},
        {"seam left of the Space bar's neighbour", {303}, {144, 169}},
    };
    for (const Miss& miss : misses) {
        for (const int x : miss.xs) {
            for (const int y : miss.ys) {
                for (const bool small : {false, true}) {
                    // Asks for the key itself and not for a pick, so the box index plays no part
                    // in the result.
                    EXPECT_FALSE(KeyboardKeyAt(x, y, small).has_value())
                        << miss.what << ": " << Where(x, y, small, 0);
                }
            }
        }
    }
}

// The Space bar is the widest key, 106 to 302. Column 303 is its seam, and the left arrow begins
// at 304.
TEST(KeyboardHitMap, SpaceBarAndItsRightEdge) {
    EXPECT_EQ(Picked(200, 169, false, 1), " Space");
    EXPECT_EQ(Picked(300, 169, false, 0), "20");
    EXPECT_EQ(Picked(303, 169, false, 0), "(none)");
    EXPECT_EQ(Picked(304, 169, false, 1), "\xA1\xF6");
}

// The value holds the code as a number, of which a pick writes the hexadecimal text: 81 is 51, 113
// is 71 and 186 is BA. The semicolon is no letter, so the small-letter picture leaves it
// unchanged.
TEST(KeyboardHitMap, CodesOfLettersFollowThePicture) {
    EXPECT_EQ(KeyboardKeyAt(50, 70, false), (KeyboardKeyValue{81, "Q"}));
    EXPECT_EQ(KeyboardKeyAt(50, 70, true), (KeyboardKeyValue{113, "q"}));
    EXPECT_EQ(KeyboardKeyAt(300, 100, true), (KeyboardKeyValue{186, ";"}));
}

// The point lies on the Space bar throughout, so only the index varies. Indexes 7 and 99 are
// passed through into the pick.
TEST(KeyboardHitMap, APickWritesTheBoxAtTheIndexWhileItNamesOne) {
    EXPECT_EQ(PickAt(200, 170, false, 0, 7), (KeyboardPick{7, "20"}));
    EXPECT_EQ(PickAt(200, 170, false, 0, 99), (KeyboardPick{99, "20"}));
    // 100 is the first index past the last box, and the value the index is left at once box 99 has
    // been filled. A negative index must give no pick either.
    for (const int field : {100, 101, -1}) {
        EXPECT_FALSE(PickAt(200, 170, false, 0, field).has_value()) << field;
    }
}

}  // namespace
}  // namespace zr5
