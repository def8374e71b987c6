/*
 * Checks the key table at the level of single bytes: how records are reset, laid out as one image,
 * made fresh and named, and how send mode codes and data byte kinds are worked out. Tests build
 * their own table or record, often filled with a marker value so that a write to the wrong byte
 * shows up, and so do not depend on one another.
 */
#include "model/key_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/list_items.h"

namespace zr5 {
namespace {

TEST(KeyTable, StartUpResetSetsBytes2To108AndZeroesTheRest) {
    KeyTable table;
    for (auto& record : table.records) {
        record.fill(0x55);
    }
    ResetAtStartUp(table);
    for (int i = 0; i < kKeyCount; ++i) {
        for (int b = 0; b < kRecordSize; ++b) {
            const int expected = (b >= 2 && b <= 108) ? 0xFF : 0;
            ASSERT_EQ(table[i][b], expected) << "record " << i << " byte " << b;
        }
    }
}

// A record has 214 bytes, so record 1 starts at image byte 214 and the last byte of record 63 is
// 63 * 214 + 213 = 13695, the end of the image.
TEST(KeyTable, ImageLaysRecordsEndToEnd) {
    KeyTable table;
    table[0][0] = 1;
    table[1][0] = 2;
    table[63][213] = 3;
    const KeyImage image = table.image();
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[214], 2);
    EXPECT_EQ(image[kImageSize - 1], 3);
    KeyTable copy;
    copy.setImage(image);
    EXPECT_EQ(copy, table);
}

TEST(KeyTable, FreshRecordKeepsTheBaudListIndexUnshifted) {
    KeyRecord record{};
    record[0] = 0;
    record[150] = 0x33;
    // The index goes in as plain 5, not as 0x50 with the baud index in the high four bits as
    // EncodeLineSettings stores it. Byte 150 checks that the rest of the record is left alone.
    MakeFresh(record, 5);
    EXPECT_EQ(record[offset::kLineSettings], 5);
    EXPECT_EQ(record[offset::kSendMode], 1);
    EXPECT_EQ(record[offset::kReadValue], 0xFF);
    EXPECT_EQ(record[offset::kKeyIndex], 0xFF);
    EXPECT_EQ(record[offset::kEndMark], 0xFF);
    EXPECT_EQ(record[offset::kRelayValue2Copy], 0);
    EXPECT_EQ(record[150], 0x33);
}

TEST(KeyTable, OnlyTheValueOneMarksAKeyInUse) {
    KeyRecord record{};
    record[offset::kInUse] = 1;
    EXPECT_TRUE(IsInUse(record));
    record[offset::kInUse] = 2;
    EXPECT_FALSE(IsInUse(record));
}

TEST(SendMode, CodesOfTheListItems) {
    // Index and code are equal up to 21, then part. The values from 22 on fit steps of 5: index 57
    // is 35 items further, 26 + 35 * 5 = 201, and its interval is 125 + 35 * 25 = 1000 ms.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {21, 21}, {22, 26}, {57, 201}};
    for (const auto& [index, code] : cases) {
        EXPECT_EQ(SendModeCodeFromIndex(index), code) << index;
        EXPECT_EQ(SendModeIndexFromCode(code), index) << code;
    }
    EXPECT_EQ(SendModeCodeFromIndex(-1), 0xFF);
    // 255 is what index -1 is stored as, so no selection survives the round trip.
    for (int code : {22, 23, 25, 27, 255}) {
        EXPECT_EQ(SendModeIndexFromCode(code), -1) << code;
    }
    EXPECT_EQ(SendModeIntervalMs(22), 125);
    EXPECT_EQ(SendModeIntervalMs(57), 1000);
    EXPECT_EQ(SendModeIntervalMs(21), 100);
}

TEST(SendMode, IndexesWithoutAnItemHaveNoIntervalAndNoText) {
    const std::pair<int, std::string> items[] = {
        {0, "DBCLICK"}, {1, "一次碼"}, {2, "5ms連續碼"}, {22, "125ms連續碼"}, {57, "1000ms連續碼"},
    };
    for (const auto& [index, text] : items) {
        EXPECT_EQ(SendModeItemText(index), text) << index;
    }
    for (const int index : {-1, 58, 1000, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(SendModeIntervalMs(index), 0) << index;
        EXPECT_EQ(SendModeItemText(index), "") << index;
    }
}

TEST(DataBytes, KindsFollowTheIndexGroups) {
    for (int j = 0; j < kDataCount; ++j) {
        // Data byte j lies at record byte 8 + j, so 64 and 65 are the two bytes that follow RX
        // group 1, and 82 is the first one after RX group 2.
        const bool decimal = j == 64 || j == 65 || j >= 82;
        EXPECT_EQ(KindOfDataByte(j), decimal ? DataByteKind::Decimal : DataByteKind::Hex) << j;
    }
}

TEST(KeyName, NinetyNineBytesFitWithTheirNul) {
    KeyRecord record{};
    record.fill(0x77);
    // 99 bytes and the NUL fill the name field exactly, up to the record's last byte, 213.
    WriteName(record, std::string(99, 'n'));
    EXPECT_EQ(ReadName(record), std::string(99, 'n'));
    EXPECT_EQ(record[213], 0);
}

TEST(KeyName, LongerNamesAreCutAtACharacterBoundary) {
    KeyRecord record{};
    record.fill(0x77);
    // 98 ASCII bytes and then a double-byte character that would end at byte 100.
    const std::string name = std::string(98, 'a') + "\xB0\x54" + "zz";
    // The two-byte character would take bytes 99 and 100 and leave no room for the NUL, so it is
    // dropped whole instead of being split.
    WriteName(record, name);
    EXPECT_EQ(ReadName(record), std::string(98, 'a'));
    EXPECT_EQ(record[offset::kName + 98], 0);
    EXPECT_EQ(record[213], 0x77);  // nothing written after the NUL

    WriteName(record, std::string(120, 'x'));
    EXPECT_EQ(ReadName(record).size(), 99u);
}

TEST(KeyName, ShorterNameKeepsTheBytesAfterItsNul) {
    KeyRecord record{};
    WriteName(record, "ABCDEF");
    // The NUL replaces the C and the old D stays, so compare names through ReadName and not by raw
    // bytes.
    WriteName(record, "OK");
    EXPECT_EQ(ReadName(record), "OK");
    EXPECT_EQ(record[offset::kName + 3], 'D');
}

}  // namespace
}  // namespace zr5
