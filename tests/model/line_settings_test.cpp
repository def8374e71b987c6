/*
 * Follows the serial line settings through their forms: the list indexes a user picks, the single
 * byte stored in a key, the decoded values, the texts and the settings for a port. Tables of rows
 * pin each conversion, a loop over the 256 byte values checks that decoding and encoding agree,
 * and the last tests write the byte into a whole key table.
 */
#include "model/line_settings.h"

#include <gtest/gtest.h>

#include <limits>

namespace zr5 {
namespace {

TEST(LineSettings, ListWordsAreTheWindowsItems) {
    const int rates[] = {1200, 1800, 2400, 4800, 7200, 9600, 14400, 19200, 38400};
    ASSERT_EQ(kBaudRates.size(), std::size(rates));
    for (std::size_t index = 0; index < kBaudRates.size(); ++index) {
        EXPECT_EQ(kBaudRates[index], rates[index]);
        EXPECT_EQ(ItemText(kBaudItems, static_cast<int>(index)), std::to_string(rates[index]));
    }
    // -1 stands for a list without a selection and 9 is one past the last rate. Both must give no
    // text instead of reading outside the list.
    EXPECT_EQ(ItemText(kBaudItems, -1), std::nullopt);
    EXPECT_EQ(ItemText(kBaudItems, 9), std::nullopt);
    EXPECT_EQ(ItemText(kParityItems, 2), "Even");
    EXPECT_EQ(ItemText(kDialogParityItems, 1), "奇數(Odd)");
    EXPECT_EQ(ItemText(kDataBitsItems, 1), "7 bits");
    EXPECT_EQ(ItemText(kStopBitsItems, 0), "2 bits");
    EXPECT_EQ(ItemText(kStopBitsItems, 2), std::nullopt);
    EXPECT_EQ(ItemText(kParityItems, -1), std::nullopt);
}

// The baud index fills the high four bits. Below it, 8 means one stop bit, 4 means seven data
// bits, and the low two bits hold the parity code: 0 for None, 2 for Odd, 3 for Even. So 38400,
// Even, 7 bits, 1 bit is 0x80 + 8 + 4 + 3 = 0x8F.
TEST(LineSettings, EncodesTheFourListIndexes) {
    const std::pair<LineSettingsChoice, std::uint8_t> rows[] = {
        {{8, 2, 1, 1}, 0x8F},   // 38400, Even, 7 bits, 1 bit
        {{7, 0, 0, 0}, 0x70},   // 19200, None, 8 bits, 2 bits
        {{5, 0, 0, 1}, 0x58},   // start-up lists: 9600, None, 8 bits, 1 bit
        {{7, 1, 0, 0}, 0x72},   // Odd
        {{-1, 0, 0, 1}, 0xF8},  // no baud selection: 15 in the high nibble
        {{-1, 2, 1, 1}, 0xFF},
        // Indexes far outside the lists wrap in the byte instead of overflowing.
        {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
          std::numeric_limits<int>::min(), -1},
         0xE8},
        {{std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max(), 0}, 0xFC},
    };
    // The wrapped rows fit fields that are added together, carries included: the largest int as
    // baud index leaves 0xF0 and stop index -1 leaves 0xF8, which add up to 0x1E8, and the byte
    // keeps 0xE8.
    for (const auto& [choice, byte] : rows) {
        EXPECT_EQ(EncodeLineSettings(choice), byte) << int(byte);
    }
}

// Each stored byte in every form that is read from it.
TEST(LineSettings, ReadsAByteIntoEveryForm) {
    // The first four numbers are what the byte itself says, while `shown` holds list indexes, with
    // -1 where no item fits. The two differ for parity: Even is code 3 but index 2, and the
    // summary prints the index.
    struct Row {
        std::uint8_t byte;
        int baudIndex, parityCode, dataBits, stopBits;
        LineSettingsChoice shown;
        const char* summary;
        const char* text;
    };
    const Row rows[] = {
        {0x8F,
         8,
         3,
         7,
         1,
         {8, 2, 1, 1},
         "38400,2,7,1",
         "38400 baud, Even, 7 data bits, 1 stop bit"},
        {0x70,
         7,
         0,
         8,
         2,
         {7, 0, 0, 0},
         "19200,0,8,2",
         "19200 baud, None, 8 data bits, 2 stop bits"},
        {0x72,
         7,
         2,
         8,
         2,
         {7, 1, 0, 0},
         "19200,1,8,2",
         "19200 baud, Odd, 8 data bits, 2 stop bits"},
        {0x0A, 0, 2, 8, 1, {0, 1, 0, 1}, "1200,1,8,1", "1200 baud, Odd, 8 data bits, 1 stop bit"},
        // Parity code 1 is no list item: no parity selection, and 0 in the summary.
        {0x71,
         7,
         1,
         8,
         2,
         {7, -1, 0, 0},
         "19200,0,8,2",
         "19200 baud, parity code 1 (none), 8 data bits, 2 stop bits"},
        // Baud nibbles 9 to 15 name no list item.
        {0x9F,
         9,
         3,
         7,
         1,
         {-1, 2, 1, 1},
         "?,2,7,1",
         "baud index 9 (none), Even, 7 data bits, 1 stop bit"},
        {0xF0,
         15,
         0,
         8,
         2,
         {-1, 0, 0, 0},
         "?,0,8,2",
         "baud index 15 (none), None, 8 data bits, 2 stop bits"},
    };
    for (const Row& row : rows) {
        // The cast makes the trace print a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(row.byte));
        const DecodedLineSettings decoded = DecodeLineSettings(row.byte);
        EXPECT_EQ(decoded.baudIndex, row.baudIndex);
        EXPECT_EQ(decoded.parityCode, row.parityCode);
        EXPECT_EQ(decoded.dataBits, row.dataBits);
        EXPECT_EQ(decoded.stopBits, row.stopBits);
        EXPECT_EQ(ChoiceFromLineSettings(row.byte), row.shown);
        EXPECT_EQ(LineSettingsSummary(row.byte), row.summary);
        EXPECT_EQ(LineSettingsText(row.byte), row.text);
    }
}

// Showing a byte in the lists and saving them unchanged writes the same byte back, wherever
// the lists have an item for every field.
TEST(LineSettings, ShownListsStoreTheByteBack) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const DecodedLineSettings decoded = DecodeLineSettings(byte);
        // Bytes without a matching item cannot come back. 0x9F, for example, is shown with no baud
        // selection, and storing that gives 0xFF.
        if (decoded.baudIndex <= 8 && decoded.parityCode != 1) {
            EXPECT_EQ(EncodeLineSettings(ChoiceFromLineSettings(byte)), byte) << value;
        }
    }
}

TEST(LineSettings, PortSettingsFromTheLists) {
    // In the parity, data bits and stop bits lists an index without an item falls back to a
    // default: data bits index 5 gives seven bits and stop bits index 7 gives one stop bit.
    const std::pair<LineSettingsChoice, SerialSettings> rows[] = {
        {{7, 0, 0, 1}, {19200, 8, Parity::None, StopBits::One}},
        {{7, 0, 0, 0}, {19200, 8, Parity::None, StopBits::Two}},
        {{5, 0, 0, 1}, {9600, 8, Parity::None, StopBits::One}},
        {{0, 1, 1, 1}, {1200, 7, Parity::Odd, StopBits::One}},
        {{4, 2, 0, 0}, {7200, 8, Parity::Even, StopBits::Two}},
        {{8, 2, 1, 0}, {38400, 7, Parity::Even, StopBits::Two}},
        // Typed over, the other three lists still give settings: parity none, seven data
        // bits, one stop bit.
        {{7, -1, -1, -1}, {19200, 7, Parity::None, StopBits::One}},
        {{0, 1, 5, 7}, {1200, 7, Parity::Odd, StopBits::One}},
    };
    for (const auto& [choice, settings] : rows) {
        EXPECT_EQ(SerialSettingsFromChoice(choice), settings)
            << choice.baudIndex << " " << choice.parityIndex << " " << choice.dataBitsIndex << " "
            << choice.stopBitsIndex;
    }
    // The baud rate has no such default. Without a valid item there are no settings at all, so
    // callers have to handle an empty result.
    EXPECT_EQ(SerialSettingsFromChoice({-1, 0, 0, 1}), std::nullopt);
    EXPECT_EQ(SerialSettingsFromChoice({9, 0, 0, 1}), std::nullopt);
}

// The wording differs from LineSettingsText, which says "None" where this says "no parity", so the
// two texts are not interchangeable.
TEST(LineSettings, PortSettingsInWords) {
    const std::pair<SerialSettings, const char*> rows[] = {
        {{9600, 8, Parity::None, StopBits::One}, "9600 baud, no parity, 8 data bits, 1 stop bit"},
        {{4800, 8, Parity::None, StopBits::Two}, "4800 baud, no parity, 8 data bits, 2 stop bits"},
        {{1200, 7, Parity::Odd, StopBits::One}, "1200 baud, odd parity, 7 data bits, 1 stop bit"},
        {{38400, 7, Parity::Even, StopBits::Two},
         "38400 baud, even parity, 7 data bits, 2 stop bits"},
    };
    for (const auto& [settings, text] : rows) {
        EXPECT_EQ(SerialSettingsText(settings), text);
    }
}

TEST(ApplyLineSettingsToKeys, WritesByteThreeOfEveryKeyButTheLast) {
    KeyTable table;
    for (auto& record : table.records) {
        record.fill(0x5A);
    }
    ApplyLineSettingsToKeys(
        table, {.baudIndex = 8, .parityIndex = 2, .dataBitsIndex = 1, .stopBitsIndex = 1});
    // Looks at every byte of the table, so a write beside the settings byte or into the last key,
    // which must keep its 0x5A, fails here.
    for (int key = 0; key < kKeyCount; ++key) {
        const int expected = key < kKeyCount - 1 ? 0x8F : 0x5A;
        for (int b = 0; b < kRecordSize; ++b) {
            ASSERT_EQ(table[key][b], b == offset::kLineSettings ? expected : 0x5A)
                << "record " << key << " byte " << b;
        }
    }
}

TEST(ApplyLineSettingsToKeys, BaudBoxWithoutSelectionFillsTheHighBits) {
    KeyTable table;
    ApplyLineSettingsToKeys(
        table, {.baudIndex = -1, .parityIndex = 0, .dataBitsIndex = 0, .stopBitsIndex = 0});
    // Index -1 turns into 15 in the high four bits, and the zero indexes leave the low four bits
    // clear. Key 62 is the last one that gets written.
    EXPECT_EQ(table[0][offset::kLineSettings], 0xF0);
    EXPECT_EQ(table[62][offset::kLineSettings], 0xF0);
}

}  // namespace
}  // namespace zr5
