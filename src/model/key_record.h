#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The layout of one 214-byte key record, and the few readings of it that the window, the test
// tools, the command-line tool and the virtual panel share. Every other file names a byte of a
// record through this one, so that the layout has a single home.
namespace zr5 {

inline constexpr int kRecordSize = 214;
inline constexpr int kDataCount = 100;
inline constexpr int kNameSize = 100;
inline constexpr int kMaxNameBytes = kNameSize - 1;  // room for the NUL

using KeyRecord = std::array<std::uint8_t, kRecordSize>;

inline constexpr std::uint8_t kEmptyByte = 0xFF;

// Byte offsets inside a key record.
namespace offset {
inline constexpr int kInUse = 0;
inline constexpr int kRelayValue1Copy = 1;
inline constexpr int kKeyIndex = 2;
inline constexpr int kLineSettings = 3;
inline constexpr int kRelayAction = 4;
inline constexpr int kSendMode = 5;
inline constexpr int kOption = 6;
inline constexpr int kReadValue = 7;
inline constexpr int kData = 8;  // data byte j at kData + j
inline constexpr int kRelayValue1 = 108;
inline constexpr int kRelayValue2 = 109;
inline constexpr int kRelayValue3 = 110;
inline constexpr int kEndMark = 111;
inline constexpr int kRelayValue2Copy = 112;
inline constexpr int kRelayValue3Copy = 113;
inline constexpr int kName = 114;
}  // namespace offset

// Bytes 2 to 111 of a record form the block that goes to the panel.
inline constexpr int kBlockFirst = offset::kKeyIndex;
inline constexpr int kBlockSize = offset::kEndMark - offset::kKeyIndex + 1;  // 110
// Where relay value 1 lies inside the block; values 2 and 3 follow it.
inline constexpr int kBlockRelayValues = offset::kRelayValue1 - kBlockFirst;

// Data byte indexes: data byte j is edited in data box j and kept at record byte kData + j.
namespace data {
inline constexpr int kTxCount = 0;
inline constexpr int kTxFirst = 1;
inline constexpr int kTxLast = 45;
inline constexpr int kTxHiddenFirst = 46;  // 46 and 47, whose boxes lie out of sight
inline constexpr int kTxHiddenCount = 2;
inline constexpr int kRx1Count = 48;
inline constexpr int kRx1First = 49;
inline constexpr int kRx1Last = 63;
inline constexpr int kHiddenAfterRx1 = 64;  // a decimal box out of sight
inline constexpr int kRx1Link = 65;
inline constexpr int kRx2Count = 66;
inline constexpr int kRx2First = 67;
inline constexpr int kRx2Last = 81;
inline constexpr int kHiddenAfterRx2 = 82;  // a decimal box out of sight
inline constexpr int kRx2Link = 83;
// Eight (time, key) pairs fill the rest, 84 to 99; the window's "延遲執行" boxes are two of
// their bytes that belong to different pairs.
inline constexpr int kScheduleFirst = 84;
inline constexpr int kSchedulePairs = 8;
inline constexpr int kDelayedTime = 94;
inline constexpr int kDelayedKey = 87;
constexpr int ScheduleTimeIndex(int pair) {
    return kScheduleFirst + 2 * pair;
}
constexpr int ScheduleKeyIndex(int pair) {
    return ScheduleTimeIndex(pair) + 1;
}

// Everything before RX group 1 is the key's TX bytes: the count, the 45 TX bytes and the two
// hidden ones. It is the longest test command and the part a burst is compared with.
inline constexpr int kTxBytes = kRx1Count;
// A key with option 1 or 2 keeps a follow-up command in its TX bytes from data byte 16 or 32,
// so its own command is cut there.
inline constexpr int kFollowUpOption1 = 16;
inline constexpr int kFollowUpOption2 = 32;
}  // namespace data

enum class DataByteKind { Hex, Decimal };
DataByteKind KindOfDataByte(int index);

// A byte group: its count box, its data boxes and the most bytes the count may name.
struct ByteGroup {
    int countBox;
    int firstBox;
    int lastBox;
    int limit;
};
inline constexpr ByteGroup kTxGroup{data::kTxCount, data::kTxFirst, data::kTxLast,
                                    data::kTxLast - data::kTxFirst + 1};
inline constexpr ByteGroup kRx1Group{data::kRx1Count, data::kRx1First, data::kRx1Last,
                                     data::kRx1Last - data::kRx1First + 1};
inline constexpr ByteGroup kRx2Group{data::kRx2Count, data::kRx2First, data::kRx2Last,
                                     data::kRx2Last - data::kRx2First + 1};
inline constexpr std::array<ByteGroup, 3> kByteGroups{kTxGroup, kRx1Group, kRx2Group};

std::uint8_t DataByte(const KeyRecord& record, int index);

// The count as the window reads it: an empty count byte (0xFF) is 0.
int GroupCount(const KeyRecord& record, const ByteGroup& group);
// The group's data bytes up to the last one that is not empty.
std::vector<std::uint8_t> PresentBytes(const KeyRecord& record, const ByteGroup& group);
// The data bytes the group's count names, the count cut to the group's limit.
std::vector<std::uint8_t> CountedBytes(const KeyRecord& record, const ByteGroup& group);

// What the panel sends when the key is pressed: its TX count byte, then the TX bytes the count
// names (0xFF where none was entered, at most 45). Nothing for an empty or zero count.
std::vector<std::uint8_t> TxCommand(const KeyRecord& record);

// Where RX group 1 starts in the record: the answer begins with its count byte.
inline constexpr int kAnswerFirst = offset::kData + data::kRx1Count;
inline constexpr int kAnswerMaxBytes = data::kRx1Last - data::kRx1Count + 1;  // 16
// What the equipment answers to the key's command: the record from RX group 1's count byte on,
// up to the first empty byte, at most 16 bytes.
std::vector<std::uint8_t> AnswerOfKey(const KeyRecord& record);

// The data byte a key's follow-up command starts at, by its option byte: 0 for a key without
// one.
int FollowUpIndex(std::uint8_t option);

}  // namespace zr5
