#include "model/key_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

// Every expectation here is counted from the record's layout by hand: data byte j lies at
// record byte 8 + j, the TX count at 8, RX group 1's count at 56, RX group 2's at 74.
namespace zr5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Run {
    int recordByte;
    Bytes bytes;
};

KeyRecord EmptyRecordWith(std::initializer_list<Run> runs) {
    KeyRecord record;
    record.fill(0xFF);
    for (const Run& run : runs) {
        std::copy(run.bytes.begin(), run.bytes.end(), record.begin() + run.recordByte);
    }
    return record;
}

// 0x10, 0x11, ... for `count` bytes.
Bytes Ascending(int count) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(0x10 + i));
    }
    return bytes;
}

TEST(KeyRecordLayout, NamedDataIndexesReachTheirRecordBytes) {
    const std::pair<int, int> indexAndRecordByte[] = {
        {data::kTxCount, 8},
        {data::kTxFirst, 9},
        {data::kTxLast, 53},
        {data::kTxHiddenFirst, 54},
        {data::kRx1Count, 56},
        {data::kRx1First, 57},
        {data::kRx1Last, 71},
        {data::kHiddenAfterRx1, 72},
        {data::kRx1Link, 73},
        {data::kRx2Count, 74},
        {data::kRx2First, 75},
        {data::kRx2Last, 89},
        {data::kHiddenAfterRx2, 90},
        {data::kRx2Link, 91},
        {data::kScheduleFirst, 92},
        {data::ScheduleKeyIndex(0), 93},
        {data::kDelayedKey, 95},
        {data::kDelayedTime, 102},
        {data::ScheduleKeyIndex(7), 107},
        {data::kTxBytes, 56},
        {data::kFollowUpOption1, 24},
        {data::kFollowUpOption2, 40},
    };
    for (const auto& [index, recordByte] : indexAndRecordByte) {
        KeyRecord record{};
        record[static_cast<std::size_t>(recordByte)] = 0xA5;
        EXPECT_EQ(DataByte(record, index), 0xA5) << "data index " << index;
    }
    EXPECT_EQ(kTxGroup.limit, 45);
    EXPECT_EQ(kRx1Group.limit, 15);
    EXPECT_EQ(kRx2Group.limit, 15);
    // Record bytes 108 to 110 lie at 106 to 108 of the block that starts at record byte 2.
    EXPECT_EQ(kBlockRelayValues, 106);
}

TEST(KeyRecordLayout, CommandAndAnswerOfARecord) {
    const struct {
        const char* what;
        KeyRecord record;
        Bytes command;
        Bytes answer;
    } cases[] = {
        {"an empty record", EmptyRecordWith({}), {}, {}},
        {"a zero count sends nothing", EmptyRecordWith({{8, {0x00, 0x41}}}), {}, {}},
        {"count and bytes, answer up to the first FF",
         EmptyRecordWith(
             {{8, {0x03, 0x41, 0x42, 0x43, 0x44}}, {56, {0x02, 0x4F, 0x4B, 0xFF, 0x33}}}),
         {0x03, 0x41, 0x42, 0x43},
         {0x02, 0x4F, 0x4B}},
        {"bytes the count names but nobody entered go as FF",
         EmptyRecordWith({{8, {0x03, 0x41}}}),
         {0x03, 0x41, 0xFF, 0xFF},
         {}},
        {"an answer without a count byte is no answer",
         EmptyRecordWith({{57, {0x4F, 0x4B}}}),
         {},
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxCommand(c.record), c.command) << c.what;
        EXPECT_EQ(AnswerOfKey(c.record), c.answer) << c.what;
    }
}

TEST(KeyRecordLayout, CommandAndAnswerStopAtTheirGroupsEnds) {
    // A count of 50 names more than the 45 TX bytes (record bytes 9 to 53); the hidden bytes at
    // 54 and 55 are not part of it. RX group 1 is record bytes 56 to 71: 16 bytes at most.
    Bytes tx{50};
    const Bytes txBytes = Ascending(47);
    tx.insert(tx.end(), txBytes.begin(), txBytes.end());
    const KeyRecord record = EmptyRecordWith({{8, tx}, {56, Ascending(17)}});

    Bytes command{50};
    const Bytes named = Ascending(45);
    command.insert(command.end(), named.begin(), named.end());
    EXPECT_EQ(TxCommand(record), command);
    EXPECT_EQ(AnswerOfKey(record), Ascending(16));
}

TEST(KeyRecordLayout, GroupsReadByCountAndByWhatIsPresent) {
    // RX group 2: count at 74, data from 75; a gap inside the present bytes stays.
    const KeyRecord record = EmptyRecordWith({{74, {0x02, 0x4F, 0x4B, 0xFF, 0x33}}});
    EXPECT_EQ(GroupCount(record, kRx2Group), 2);
    EXPECT_EQ(CountedBytes(record, kRx2Group), (Bytes{0x4F, 0x4B}));
    EXPECT_EQ(PresentBytes(record, kRx2Group), (Bytes{0x4F, 0x4B, 0xFF, 0x33}));
    // An empty count byte counts as 0.
    EXPECT_EQ(GroupCount(record, kRx1Group), 0);
    EXPECT_EQ(CountedBytes(record, kRx1Group), Bytes{});
}

TEST(KeyRecordLayout, FollowUpCommandsStartByOption) {
    const std::pair<std::uint8_t, int> optionAndIndex[] = {{0, 0}, {1, 16}, {2, 32},
                                                           {3, 0}, {5, 0},  {0xFF, 0}};
    for (const auto& [option, index] : optionAndIndex) {
        EXPECT_EQ(FollowUpIndex(option), index) << int(option);
    }
}

}  // namespace
}  // namespace zr5
