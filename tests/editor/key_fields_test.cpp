/*
 * Exercises the conversion between a key record's bytes and the texts, ticks and list positions of
 * the editing window, without any widgets. ShowKey takes a table and the previous fields and
 * returns new fields, so whatever it does not write carries over from the previous ones. StoreKey
 * goes the other way: it checks three counts, then returns a result holding a status and a table.
 * Many tests begin with a stored or start-up record, change one byte or field and look at the
 * matching output. Byte 0xFF means empty in much of this format, and list position -1 means no
 * selection.
 */
#include "editor/key_fields.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zr5 {
namespace {

// Counted from zero, so the window shows this key as number 5.
constexpr int kKey = 4;

// Data byte j and data box j share one index, so a box number in the tests below can be used
// directly as j.
std::uint8_t& DataByte(KeyTable& table, int key, int j) {
    return table[key][static_cast<std::size_t>(offset::kData + j)];
}

std::uint8_t DataByte(const KeyTable& table, int key, int j) {
    return table[key][static_cast<std::size_t>(offset::kData + j)];
}

// A start-up table with record kKey stored: in use, all data bytes empty, 19200 8N1.
KeyTable TableWithStoredKey() {
    KeyTable table;
    ResetAtStartUp(table);
    KeyRecord& record = table[kKey];
    record[offset::kInUse] = 1;
    record[offset::kKeyIndex] = kKey;
    record[offset::kLineSettings] = 0x78;
    record[offset::kRelayAction] = 0;
    record[offset::kSendMode] = 1;
    record[offset::kOption] = 0;
    WriteName(record, "OK");
    return table;
}

// Starts from default fields, so these tests see no leftovers. Tests about what ShowKey keeps or
// clears call it directly with their own previous fields.
KeyFields Show(const KeyTable& table, int asciiMode = kHexMode) {
    return ShowKey(table, kKey, asciiMode, KeyFields{});
}

// Only the boxes listed in expected are compared, typically the last one filled and the first one
// past the limit.
struct PlaceholderCase {
    const char* name;
    int countBox;
    std::uint8_t count;
    std::vector<std::pair<int, std::string>> expected;  // box, text
};

// Box 0 counts boxes 1 to 45, box 48 counts 49 to 63 and box 66 counts 67 to 81. Within the count
// an empty byte shows as FF instead of blank. A count above its limit is shown as it is but fills
// no further than the group: 0x2E is 46, yet box 46 stays blank. An empty count of 0xFF is treated
// as no count, not as 255.
TEST(ShowKey, CountsFillEmptyBoxesWithFfUpToTheGroupLimit) {
    const PlaceholderCase cases[] = {
        {"three TX bytes", 0, 0x03, {{0, "03"}, {1, "41"}, {2, "FF"}, {3, "FF"}, {4, ""}}},
        {"TX 45", 0, 0x2D, {{0, "2D"}, {45, "FF"}, {46, ""}}},
        {"TX above the limit", 0, 0x2E, {{0, "2E"}, {45, "FF"}, {46, ""}}},
        {"RX1 15", 48, 0x0F, {{48, "0F"}, {49, "FF"}, {63, "FF"}, {64, ""}}},
        {"RX1 above the limit", 48, 0x10, {{63, "FF"}, {64, ""}, {65, ""}}},
        {"RX2 above the limit", 66, 0x30, {{67, "FF"}, {81, "FF"}, {82, ""}}},
        {"zero count", 0, 0x00, {{0, "00"}, {1, "41"}, {2, ""}}},
        {"empty count", 0, 0xFF, {{0, ""}, {1, "41"}, {2, ""}}},
    };
    for (const PlaceholderCase& c : cases) {
        KeyTable table = TableWithStoredKey();
        DataByte(table, kKey, c.countBox) = c.count;
        // A real byte must show its own value whatever the count says, so box 1 reads 41 even when
        // the count is zero or empty.
        DataByte(table, kKey, 1) = 0x41;
        const KeyFields fields = Show(table);
        for (const auto& [box, text] : c.expected) {
            EXPECT_EQ(fields.DataBoxes[box], text) << c.name << ", box " << box;
        }
    }
}

// Hexadecimal mode still shows boxes 84 and 90 in decimal, so 0x0D appears as 13 in box 90 but as
// 0D in box 5. In key-name mode 13 becomes Enter in both, and a byte without a name, such as 12,
// becomes that single character.
TEST(ShowKey, DataBoxesFollowTheModeAndTheKind) {
    KeyTable table = TableWithStoredKey();
    DataByte(table, kKey, 5) = 0x0D;
    DataByte(table, kKey, 90) = 0x0D;
    DataByte(table, kKey, 84) = 12;
    DataByte(table, kKey, 70) = 0x0A;

    const KeyFields hex = Show(table, kHexMode);
    const KeyFields names = Show(table, kKeyNameMode);
    const std::tuple<int, const char*, const char*> cases[] = {
        // box, hexadecimal mode, key-name mode
        {5, "0D", "Enter"}, {90, "13", "Enter"}, {84, "12", "\x0C"},
        {70, "0A", "\x0A"}, {6, "", ""},         {91, "", ""},
    };
    for (const auto& [box, hexText, nameText] : cases) {
        EXPECT_EQ(hex.DataBoxes[box], hexText) << "box " << box;
        EXPECT_EQ(names.DataBoxes[box], nameText) << "box " << box;
    }
}

// Codes and list positions agree from 0 to 21 in the cases here, then part: code 26 is item 22 and
// code 201 is item 57. A code that no item has, such as 23 or the empty 0xFF, gives -1 rather than
// a neighbouring item.
TEST(ShowKey, SendModeByteSelectsTheItemWithThatCode) {
    const std::pair<std::uint8_t, int> cases[] = {
        {0, 0}, {1, 1}, {21, 21}, {26, 22}, {201, 57}, {23, -1}, {27, -1}, {0xFF, -1},
    };
    for (const auto& [code, item] : cases) {
        KeyTable table = TableWithStoredKey();
        table[kKey][offset::kSendMode] = code;
        EXPECT_EQ(Show(table).SendMode, item) << "code " << int{code};
    }
}

// The option values do not follow the box order: 1 and 2 tick the second and third box, and 3
// ticks the first. Values without a box, such as 6 or 0xFF, leave all five clear.
TEST(ShowKey, OptionByteTicksExactlyTheNamedBox) {
    struct Case {
        std::uint8_t option;
        std::array<bool, 5> ticks;  // CheckBox1 to CheckBox5
    };
    const Case cases[] = {
        {0, {false, false, false, false, false}}, {1, {false, true, false, false, false}},
        {2, {false, false, true, false, false}},  {3, {true, false, false, false, false}},
        {4, {false, false, false, true, false}},  {5, {false, false, false, false, true}},
        {6, {false, false, false, false, false}}, {0xFF, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        KeyTable table = TableWithStoredKey();
        table[kKey][offset::kOption] = c.option;
        KeyFields before;
        // Everything starts ticked, so a box that ShowKey merely left alone would fail the
        // comparison.
        before.OptionRxUp = before.Option1 = before.Option2 = true;
        before.OptionAdd = before.OptionSubtract = true;
        const KeyFields f = ShowKey(table, kKey, kHexMode, before);
        const std::array<bool, 5> shown{f.OptionRxUp, f.Option1, f.Option2, f.OptionAdd,
                                        f.OptionSubtract};
        EXPECT_EQ(shown, c.ticks) << "option " << int{c.option};
    }
}

// The upper nibble is the baud list position and the lower nibble holds parity, data bits and stop
// bits. For 0x0A, nibble 0 gives 1200 and nibble A gives 1,8,1. An unknown baud position becomes a
// question mark while the other parts are still decoded.
TEST(ShowKey, LineSettingsSummary) {
    const std::tuple<std::uint8_t, const char*, const char*> cases[] = {
        {0x8F, "8F", "38400,2,7,1"}, {0x70, "70", "19200,0,8,2"},
        {0x0A, "0A", "1200,1,8,1"},  {0x9F, "9F", "?,2,7,1"},  // no baud list item for nibble 9
        {0xF0, "F0", "?,0,8,2"},
    };
    for (const auto& [byte, edit98, edit167] : cases) {
        KeyTable table = TableWithStoredKey();
        table[kKey][offset::kLineSettings] = byte;
        const KeyFields fields = Show(table);
        EXPECT_EQ(fields.LineSettingsByte, edit98);
        EXPECT_EQ(fields.LineSettingsText, edit167);
    }
}

TEST(ShowKey, ListsCaptionsAndRelayBoxes) {
    KeyTable table = TableWithStoredKey();
    KeyRecord& record = table[kKey];
    record[offset::kRelayAction] = 7;
    record[offset::kReadValue] = 37;
    record[offset::kRelayValue1Copy] = 10;
    record[offset::kRelayValue2Copy] = 0;
    // Relay values are shown as plain numbers, so 255 appears as 255 and is not blanked as an
    // empty data byte would be.
    record[offset::kRelayValue3Copy] = 255;
    record[offset::kRelayValue1] = 99;  // the window shows the copies
    KeyFields fields = Show(table);
    EXPECT_EQ(fields.RelayAction, 7);
    EXPECT_EQ(fields.ReadValue, 37);
    EXPECT_EQ(fields.KeyNumber, "5");
    EXPECT_EQ(fields.TxKeyNumber, "5");
    EXPECT_EQ(fields.RelayValue1, "10");
    EXPECT_EQ(fields.RelayValue2, "0");
    EXPECT_EQ(fields.RelayValue3, "255");

    // The reference still points into the table, so the next Show sees this change. No list item
    // matches 9, hence no selection.
    record[offset::kRelayAction] = 9;
    EXPECT_EQ(Show(table).RelayAction, -1);
}

// A name box is filled when its record is in use and cleared otherwise, which is why the stale
// text goes although record 2 has a name. Box 63 is skipped altogether and keeps its old text even
// when its record is in use.
TEST(ShowKey, NamesFollowTheInUseMarkExceptRecord63) {
    KeyTable table = TableWithStoredKey();
    WriteName(table[2], "Lamp");  // named but not in use
    table[63][offset::kInUse] = 1;
    WriteName(table[63], "Hidden");
    KeyFields before;
    before.KeyNameBoxes[2] = "stale";
    before.KeyNameBoxes[63] = "kept";
    const KeyFields fields = ShowKey(table, kKey, kHexMode, before);
    EXPECT_EQ(fields.KeyNameBoxes[kKey], "OK");
    EXPECT_EQ(fields.KeyNameBoxes[2], "");
    EXPECT_EQ(fields.KeyNameBoxes[63], "kept");
}

// With key -1 there is no record to read. The name boxes are still refreshed from the table and
// the data boxes are emptied, and the line settings text is emptied as well, while the line
// settings byte and the remaining controls keep what they showed.
TEST(ShowKey, WithoutACurrentKeyOnlyNamesAndDataBoxesChange) {
    KeyTable table = TableWithStoredKey();
    KeyFields before;
    before.DataBoxes[0] = "03";
    before.LineSettingsByte = "70";
    before.LineSettingsText = "19200,0,8,2";
    before.OptionAdd = true;
    before.RelayAction = 3;
    before.SendMode = 22;
    before.ReadValue = 9;
    before.KeyNumber = "3";
    before.RelayValue1 = "1";

    KeyFields expected = before;
    expected.DataBoxes[0].clear();
    expected.LineSettingsText.clear();
    expected.KeyNameBoxes[kKey] = "OK";
    EXPECT_EQ(ShowKey(table, -1, kHexMode, before), expected);
}

// A record that is not in use still drives the option boxes, lists and relay boxes, but its line
// settings byte is not displayed: the old text stays and the summary is blank.
TEST(ShowKey, UnusedKeyFromStartUpAndFresh) {
    KeyTable table;
    ResetAtStartUp(table);
    KeyFields before;
    before.DataBoxes[10] = "AA";
    before.LineSettingsByte = "kept";
    before.OptionRxUp = true;

    const KeyFields startUp = ShowKey(table, kKey, kHexMode, before);
    for (const std::string& text : startUp.DataBoxes) {
        EXPECT_EQ(text, "");
    }
    EXPECT_FALSE(startUp.OptionRxUp);
    EXPECT_EQ(startUp.RelayAction, -1);
    EXPECT_EQ(startUp.SendMode, -1);
    // The read value is passed on as the raw byte, so the empty byte arrives as 255 and not as -1.
    EXPECT_EQ(startUp.ReadValue, 255);
    EXPECT_EQ(startUp.RelayValue1, "0");
    EXPECT_EQ(startUp.RelayValue2, "0");
    EXPECT_EQ(startUp.RelayValue3, "0");
    EXPECT_EQ(startUp.LineSettingsByte, "kept");
    EXPECT_EQ(startUp.LineSettingsText, "");

    MakeFresh(table[kKey], 5);
    KeyFields fresh = ShowKey(table, kKey, kHexMode, before);
    EXPECT_EQ(fresh.SendMode, 1);
    // The send mode is the one difference expected between a start-up and a fresh record. Evening
    // it out lets a single comparison cover all the other fields.
    fresh.SendMode = startUp.SendMode;
    EXPECT_EQ(fresh, startUp);
}

// Fields as the window shows them for a key being typed in.
KeyFields TypedFields() {
    // A valid hexadecimal entry: a count of two followed by two bytes. The four line settings
    // below combine to 0x8F. SendMode is left at its default, which is stored as code 1.
    KeyFields fields;
    fields.DataBoxes[0] = "02";
    fields.DataBoxes[1] = "41";
    fields.DataBoxes[2] = "42";
    fields.Baud = 8;
    fields.Parity = 2;
    fields.DataBits = 1;
    fields.StopBits = 1;
    fields.RelayAction = 3;
    fields.RelayValue1 = "1";
    fields.RelayValue2 = "2";
    fields.RelayValue3 = "3";
    return fields;
}

struct CountCase {
    int box;
    const char* text;
    int asciiMode;
    StoreStatus status;
};

// The limits are inclusive: 0x2D is 45 for the first group and 0x0F is 15 for the other two. Enter
// is refused although its key code 13 is below 15, so the limit is not applied to the key code in
// key-name mode.
TEST(StoreKey, CountsAboveTheirLimitsAreRefusedWithTheTableUnchanged) {
    const CountCase cases[] = {
        {0, "2D", kHexMode, StoreStatus::Stored},
        {0, "2E", kHexMode, StoreStatus::TxCountTooLarge},
        {48, "0F", kHexMode, StoreStatus::Stored},
        {48, "10", kHexMode, StoreStatus::Rx1CountTooLarge},
        {66, "0F", kHexMode, StoreStatus::Stored},
        {66, "10", kHexMode, StoreStatus::Rx2CountTooLarge},
        {0, "G1", kHexMode, StoreStatus::Stored},  // -15: only the upper limit counts
        {0, "", kHexMode, StoreStatus::Stored},
        {66, "Enter", kKeyNameMode, StoreStatus::Rx2CountTooLarge},
        {48, "\x0F", kKeyNameMode, StoreStatus::Stored},  // reads as -1
    };
    for (const CountCase& c : cases) {
        const KeyTable table = TableWithStoredKey();
        KeyFields fields = TypedFields();
        fields.DataBoxes[c.box] = c.text;
        const StoreResult result = StoreKey(table, kKey, c.asciiMode, fields);
        EXPECT_EQ(result.status, c.status) << "box " << c.box << " " << c.text;
        EXPECT_EQ(result.Stored(), c.status == StoreStatus::Stored);
        EXPECT_EQ(result.CountError(), c.status != StoreStatus::Stored);
        if (!result.Stored()) {
            // A refused store hands back the table as it was passed in, so a caller that takes
            // result.table loses nothing.
            EXPECT_EQ(result.table, table);
        }
    }
}

// The checks run in the order TX, RX1, RX2. Once the first count is corrected the second is
// reported, although the third is still too large.
TEST(StoreKey, OnlyTheFirstFailingCountIsReported) {
    KeyFields fields = TypedFields();
    fields.DataBoxes[0] = "FF";
    fields.DataBoxes[48] = "FF";
    fields.DataBoxes[66] = "FF";
    EXPECT_EQ(StoreKey(KeyTable{}, kKey, kHexMode, fields).status, StoreStatus::TxCountTooLarge);
    fields.DataBoxes[0] = "01";
    EXPECT_EQ(StoreKey(KeyTable{}, kKey, kHexMode, fields).status, StoreStatus::Rx1CountTooLarge);
}

TEST(StoreKey, WithoutACurrentKeyNothingIsWritten) {
    const KeyTable table = TableWithStoredKey();
    const StoreResult result = StoreKey(table, -1, kHexMode, TypedFields());
    // A missing key is neither stored nor a count error, so testing CountError alone does not tell
    // a caller that the store succeeded.
    EXPECT_EQ(result.status, StoreStatus::NoCurrentKey);
    EXPECT_FALSE(result.CountError());
    EXPECT_EQ(result.table, table);
}

TEST(StoreKey, WritesTheRecordHeaderAndNamesItOk) {
    KeyTable table;
    ResetAtStartUp(table);
    WriteName(table[kKey], "Projector");
    const StoreResult result = StoreKey(table, kKey, kHexMode, TypedFields());
    ASSERT_TRUE(result.Stored());
    const KeyRecord& record = result.table[kKey];
    EXPECT_EQ(record[offset::kInUse], 1);
    EXPECT_EQ(ReadName(record), "OK");
    // Projector has j at position 3. Writing OK and its NUL covers positions 0 to 2, so the old
    // letter survives. Comparing whole records therefore also compares such leftovers.
    EXPECT_EQ(record[offset::kName + 3], 'j');  // bytes after the NUL keep their values
    EXPECT_EQ(record[offset::kKeyIndex], kKey);
    EXPECT_EQ(record[offset::kLineSettings], 0x8F);
    EXPECT_EQ(record[offset::kRelayAction], 3);
    EXPECT_EQ(record[offset::kSendMode], 1);
    EXPECT_EQ(record[offset::kOption], 0);
    EXPECT_EQ(record[offset::kReadValue], 0xFF);
    EXPECT_EQ(record[offset::kEndMark], 0xFF);
    EXPECT_EQ(DataByte(result.table, kKey, 0), 0x02);
    EXPECT_EQ(DataByte(result.table, kKey, 2), 0x42);
    // Box 3 was blank, and a blank box is stored as the empty byte.
    EXPECT_EQ(DataByte(result.table, kKey, 3), 0xFF);
}

TEST(StoreKey, ListsWithoutSelectionStoreTheEmptyByte) {
    KeyFields fields = TypedFields();
    fields.RelayAction = -1;
    fields.SendMode = -1;
    fields.Baud = -1;
    // The read value is written only with plus or minus ticked. Without this tick the byte would
    // be 0xFF anyway and the -1 below would not be tested.
    fields.OptionAdd = true;
    fields.ReadValue = -1;
    const KeyRecord record = StoreKey(KeyTable{}, kKey, kHexMode, fields).table[kKey];
    EXPECT_EQ(record[offset::kRelayAction], 0xFF);
    EXPECT_EQ(record[offset::kSendMode], 0xFF);
    // The low four bits of -1 are all set, so the baud nibble becomes 15. The shift leaves the
    // other line settings out of the check.
    EXPECT_EQ(record[offset::kLineSettings] >> 4, 15);
    EXPECT_EQ(record[offset::kReadValue], 0xFF);
}

// Converts in the opposite direction to the ShowKey test, with the same pairs: item 22 is stored
// as 26 and item 57 as 201.
TEST(StoreKey, SendModeItemBecomesItsCode) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {21, 21}, {22, 26}, {57, 201}};
    for (const auto& [item, code] : cases) {
        KeyFields fields = TypedFields();
        fields.SendMode = item;
        const StoreResult result = StoreKey(KeyTable{}, kKey, kHexMode, fields);
        EXPECT_EQ(result.table[kKey][offset::kSendMode], code) << "item " << item;
    }
}

// The window allows several ticks but the record has one option byte, so order decides. The first
// box gives 3 and a later tick replaces it: with the first and third ticked the result is 2. No
// tick stores 0, not the empty byte.
TEST(StoreKey, LastTickedOptionWinsAndReadValueNeedsPlusOrMinus) {
    struct Case {
        const char* name;
        std::array<bool, 5> ticks;  // CheckBox1 to CheckBox5
        std::uint8_t option;
        std::uint8_t readValue;
    };
    const Case cases[] = {
        {"none", {false, false, false, false, false}, 0, 0xFF},
        {"plus", {false, false, false, true, false}, 4, 37},
        {"minus", {false, false, false, false, true}, 5, 37},
        {"RX / UP", {true, false, false, false, false}, 3, 0xFF},
        {"CheckBox2", {false, true, false, false, false}, 1, 0xFF},
        {"CheckBox3", {false, false, true, false, false}, 2, 0xFF},
        {"RX / UP and CheckBox3", {true, false, true, false, false}, 2, 0xFF},
        {"plus and CheckBox2", {false, true, false, true, false}, 4, 37},
    };
    for (const Case& c : cases) {
        KeyFields fields = TypedFields();
        fields.OptionRxUp = c.ticks[0];
        fields.Option1 = c.ticks[1];
        fields.Option2 = c.ticks[2];
        fields.OptionAdd = c.ticks[3];
        fields.OptionSubtract = c.ticks[4];
        // Set in every case, so the 0xFF results show that the value is dropped unless the option
        // ends up as 4 or 5.
        fields.ReadValue = 37;
        const KeyRecord record = StoreKey(KeyTable{}, kKey, kHexMode, fields).table[kKey];
        EXPECT_EQ(record[offset::kOption], c.option) << c.name;
        EXPECT_EQ(record[offset::kReadValue], c.readValue) << c.name;
    }
}

// Relay values are shared by the whole table: storing one key writes them, and their copies, into
// every record. Numbers keep their low eight bits, so 300 becomes 300 - 256 = 44, and a blank box
// becomes 0xFF.
TEST(StoreKey, RelayValuesGoIntoAll64Records) {
    KeyTable table;
    ResetAtStartUp(table);
    KeyFields fields = TypedFields();
    fields.RelayValue1 = "300";
    fields.RelayValue2 = "";
    fields.RelayValue3 = "7";
    const StoreResult result = StoreKey(table, kKey, kHexMode, fields);
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyRecord& record = result.table[i];
        EXPECT_EQ(record[offset::kRelayValue1], 44) << i;
        EXPECT_EQ(record[offset::kRelayValue1Copy], 44) << i;
        EXPECT_EQ(record[offset::kRelayValue2], 0xFF) << i;
        EXPECT_EQ(record[offset::kRelayValue2Copy], 0xFF) << i;
        EXPECT_EQ(record[offset::kRelayValue3], 7) << i;
        EXPECT_EQ(record[offset::kRelayValue3Copy], 7) << i;
    }
    // Only the relay values spread. The neighbouring record must not become marked as in use.
    EXPECT_EQ(result.table[kKey + 1][offset::kInUse], 0);
}

// Hexadecimal text uses its first two characters, so A5C gives 0xA5. A character that is not an
// upper-case digit counts as -1: G1 is -16 + 1 = -15, stored as 0xF1, and ff is -16 - 1 = -17,
// stored as 0xEF. Key-name mode accepts a known name or a single character, and other text gives
// 0xFF. Names must match exactly, including the leading blank in the one for 32.
TEST(StoreKey, DataBoxesByModeAndKind) {
    struct Case {
        int box;
        const char* text;
        int asciiMode;
        std::uint8_t byte;
    };
    const Case cases[] = {
        {84, "12", kHexMode, 12},        {84, "", kHexMode, 0xFF},
        {84, "300", kHexMode, 44},       {84, "12", kKeyNameMode, 0xFF},
        {84, "Enter", kKeyNameMode, 13}, {5, "Enter", kKeyNameMode, 13},
        {5, "A5C", kHexMode, 0xA5},      {5, "G1", kHexMode, 0xF1},
        {5, "ff", kHexMode, 0xEF},       {5, "", kHexMode, 0xFF},
        {5, " Space", kKeyNameMode, 32}, {5, "Space", kKeyNameMode, 0xFF},
        {5, "a", kKeyNameMode, 'a'},     {5, "", kKeyNameMode, 0xFF},
    };
    for (const Case& c : cases) {
        KeyFields fields = TypedFields();
        fields.DataBoxes[0].clear();
        fields.DataBoxes[c.box] = c.text;
        const StoreResult result = StoreKey(KeyTable{}, kKey, c.asciiMode, fields);
        EXPECT_EQ(DataByte(result.table, kKey, c.box), c.byte)
            << "box " << c.box << " \"" << c.text << "\" mode " << c.asciiMode;
    }
}

// In key-name mode the three relay values of the current record end up as 0xFF, while its copies
// keep the typed numbers. Other records keep both, as the first and last record show.
TEST(StoreKey, KeyNameModeEmptiesTheCurrentRecordsRelayValues) {
    const StoreResult result = StoreKey(KeyTable{}, kKey, kKeyNameMode, TypedFields());
    const KeyRecord& record = result.table[kKey];
    EXPECT_EQ(record[offset::kRelayValue1], 0xFF);
    EXPECT_EQ(record[offset::kRelayValue2], 0xFF);
    EXPECT_EQ(record[offset::kRelayValue3], 0xFF);
    EXPECT_EQ(record[offset::kRelayValue1Copy], 1);
    EXPECT_EQ(record[offset::kRelayValue2Copy], 2);
    EXPECT_EQ(record[offset::kRelayValue3Copy], 3);
    EXPECT_EQ(record[offset::kEndMark], 0xFF);
    EXPECT_EQ(result.table[0][offset::kRelayValue1], 1);
    EXPECT_EQ(result.table[63][offset::kRelayValue3], 3);
}

// Showing and storing again must be stable, or opening a key and saving it unchanged would alter
// the data. In key-name mode this works because the window shows the relay copies, which still
// hold 1, 2 and 3 when the current record's own values are emptied.
TEST(StoreKey, StoringWhatIsShownGivesTheSameTable) {
    for (const int mode : {kHexMode, kKeyNameMode}) {
        KeyFields fields = TypedFields();
        // The two modes spell the same count differently: two digits in one, the character with
        // that code in the other.
        fields.DataBoxes[0] = mode == kHexMode ? "05" : "\x05";
        fields.DataBoxes[48] = "03";
        fields.DataBoxes[90] = mode == kHexMode ? "200" : "F1";
        // Needed for the read value 12 to reach the record at all.
        fields.OptionSubtract = true;
        fields.ReadValue = 12;
        fields.SendMode = 30;
        const StoreResult first = StoreKey(KeyTable{}, kKey, mode, fields);
        ASSERT_TRUE(first.Stored());
        // The typed fields are passed as the previous state, so anything ShowKey does not write
        // enters the second store unchanged.
        const KeyFields shown = ShowKey(first.table, kKey, mode, fields);
        EXPECT_EQ(shown.KeyNameBoxes[kKey], "OK");
        const StoreResult second = StoreKey(first.table, kKey, mode, shown);
        EXPECT_EQ(second.table, first.table) << "mode " << mode;
    }
}

// Unlike ShowKey, this also clears name box 63. The selections, line settings and relay texts stay
// as typed, and the table becomes all zero bytes instead of returning to its start-up contents.
TEST(ResetAllFields, EmptiesNamesAndDataAndZeroesTheImage) {
    KeyTable table;
    ResetAtStartUp(table);
    KeyFields fields = TypedFields();
    fields.KeyNameBoxes[63] = "Hidden";
    KeyFields expected = fields;
    for (std::string& text : expected.DataBoxes) {
        text.clear();
    }
    expected.KeyNameBoxes[63].clear();
    ResetAllFields(table, fields);
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(table, KeyTable{});
}

}  // namespace
}  // namespace zr5
