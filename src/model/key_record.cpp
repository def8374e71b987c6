/*
 * Reads the byte groups, the command and the answer out of a key record without changing it.
 * GroupCount settles what a stored count means, CountedBytes cuts it to the group, and TxCommand
 * builds on both. PresentBytes ignores the count and goes by content.
 */
#include "model/key_record.h"

#include <algorithm>

namespace zr5 {

DataByteKind KindOfDataByte(int index) {
    const bool decimal = index == data::kHiddenAfterRx1 || index == data::kRx1Link ||
                         (index >= data::kHiddenAfterRx2 && index < kDataCount);
    return decimal ? DataByteKind::Decimal : DataByteKind::Hex;
}

std::uint8_t DataByte(const KeyRecord& record, int index) {
    return record[static_cast<std::size_t>(offset::kData + index)];
}

int GroupCount(const KeyRecord& record, const ByteGroup& group) {
    const std::uint8_t count = DataByte(record, group.countBox);
    return count == kEmptyByte ? 0 : count;
}

std::vector<std::uint8_t> PresentBytes(const KeyRecord& record, const ByteGroup& group) {
    std::vector<std::uint8_t> bytes;
    for (int index = group.firstBox; index <= group.lastBox; ++index) {
        bytes.push_back(DataByte(record, index));
    }
    // Only trailing empties go: 05 FF 07 FF gives 05 FF 07, so a gap keeps its place.
    while (!bytes.empty() && bytes.back() == kEmptyByte) {
        bytes.pop_back();
    }
    return bytes;
}

std::vector<std::uint8_t> CountedBytes(const KeyRecord& record, const ByteGroup& group) {
    // The cut keeps the loop inside the group: a stored count of 50 in RX group 1 reads 15 bytes.
    const int count = std::min(GroupCount(record, group), group.limit);
    std::vector<std::uint8_t> bytes;
    for (int index = group.firstBox; index < group.firstBox + count; ++index) {
        bytes.push_back(DataByte(record, index));
    }
    return bytes;
}

std::vector<std::uint8_t> TxCommand(const KeyRecord& record) {
    const int count = GroupCount(record, kTxGroup);
    if (count == 0) {
        return {};
    }
    // The count leads as stored, so a count of 3 gives four bytes.
    std::vector<std::uint8_t> command{static_cast<std::uint8_t>(count)};
    const std::vector<std::uint8_t> named = CountedBytes(record, kTxGroup);
    command.insert(command.end(), named.begin(), named.end());
    return command;
}

std::vector<std::uint8_t> AnswerOfKey(const KeyRecord& record) {
    const auto first = record.begin() + kAnswerFirst;
    // An empty count byte ends the search at once and gives an empty answer.
    const auto end = std::find(first, first + kAnswerMaxBytes, kEmptyByte);
    return {first, end};
}

int FollowUpIndex(std::uint8_t option) {
    switch (option) {
        case 1:
            return data::kFollowUpOption1;
        case 2:
            return data::kFollowUpOption2;
        default:
            return 0;
    }
}

}  // namespace zr5
