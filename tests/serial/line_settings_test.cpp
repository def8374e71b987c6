/*
 * Checks the conversions of line settings: from box indexes to the byte kept in the key records,
 * from box indexes to SerialSettings, and from a baud rate to a write timeout per byte.
 */
#include "serial/line_settings.h"

#include <gtest/gtest.h>

namespace zr5 {
namespace {

TEST(ApplyLineSettingsToKeys, WritesByteThreeOfEveryKeyButTheLast) {
    KeyTable table;
    // The filler makes a write to any other byte, or to the last record, show up below.
    for (auto& record : table.records) {
        record.fill(0x5A);
    }
    ApplyLineSettingsToKeys(
        table, {.baudIndex = 8, .parityIndex = 2, .dataBitsIndex = 1, .stopBitsIndex = 1});
    for (int key = 0; key < kKeyCount; ++key) {
        const int expected = key < kKeyCount - 1 ? 0x8F : 0x5A;
        for (int b = 0; b < kRecordSize; ++b) {
            ASSERT_EQ(table[key][b], b == offset::kLineSettings ? expected : 0x5A)
                << "record " << key << " byte " << b;
        }
    }
}

// An index of -1 moved up four bits and cut to a byte is 0xF0; the other indexes are 0 and add
// nothing.
TEST(ApplyLineSettingsToKeys, BaudBoxWithoutSelectionFillsTheHighBits) {
    KeyTable table;
    ApplyLineSettingsToKeys(
        table, {.baudIndex = -1, .parityIndex = 0, .dataBitsIndex = 0, .stopBitsIndex = 0});
    EXPECT_EQ(table[0][offset::kLineSettings], 0xF0);
    EXPECT_EQ(table[62][offset::kLineSettings], 0xF0);
}

TEST(SerialSettingsFromChoice, MapsTheFourBoxes) {
    struct Row {
        LineSettingsChoice choice;
        SerialSettings expected;
    };
    // Each choice lists baud, parity, data and stop index. Stop index 0 means two bits and 1 means
    // one; data index 0 means 8 bits.
    const Row rows[] = {
        {{7, 0, 0, 1}, {19200, 8, Parity::None, StopBits::One}},
        {{7, 0, 0, 0}, {19200, 8, Parity::None, StopBits::Two}},
        {{0, 1, 1, 1}, {1200, 7, Parity::Odd, StopBits::One}},
        {{4, 2, 0, 0}, {7200, 8, Parity::Even, StopBits::Two}},
        {{8, 2, 1, 0}, {38400, 7, Parity::Even, StopBits::Two}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SerialSettingsFromChoice(row.choice), row.expected)
            << "indexes " << row.choice.baudIndex << " " << row.choice.parityIndex << " "
            << row.choice.dataBitsIndex << " " << row.choice.stopBitsIndex;
    }
}

TEST(SerialSettingsFromChoice, BoxWithoutSelectionGivesNothing) {
    EXPECT_EQ(SerialSettingsFromChoice({-1, 0, 0, 1}), std::nullopt);
    // An index past the end counts as no selection too: baud indexes end at 8 and data indexes at
    // 1.
    EXPECT_EQ(SerialSettingsFromChoice({9, 0, 0, 1}), std::nullopt);
    EXPECT_EQ(SerialSettingsFromChoice({7, -1, 0, 1}), std::nullopt);
    EXPECT_EQ(SerialSettingsFromChoice({7, 0, 2, 1}), std::nullopt);
    EXPECT_EQ(SerialSettingsFromChoice({7, 0, 0, -1}), std::nullopt);
}

TEST(WriteTimeoutMsPerByte, IsTheByteTimeAt19200DividedDown) {
    // The division drops the remainder: 19200 / 1800 is 10.67 and gives 10, and 38400 gives 0. A
    // rate of 0 has to give 0 without being divided by.
    const std::pair<std::uint32_t, std::uint32_t> rows[] = {
        {1200, 16}, {1800, 10}, {2400, 8},  {4800, 4},  {7200, 2},
        {9600, 2},  {14400, 1}, {19200, 1}, {38400, 0}, {0, 0},
    };
    for (const auto& [baud, ms] : rows) {
        EXPECT_EQ(WriteTimeoutMsPerByte(baud), ms) << baud;
    }
}

}  // namespace
}  // namespace zr5
