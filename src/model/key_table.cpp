/*
 * Keeps the 64 key records and converts them to and from one flat image, puts records into their
 * starting states, and reads and writes names and send-mode codes. Names are cut before they are
 * stored, so a record's name field is never overrun. The send-mode functions all rest on
 * SendModeCodeFromIndex.
 */
#include "model/key_table.h"

#include <algorithm>

namespace zr5 {

KeyImage KeyTable::image() const {
    KeyImage image{};
    for (int i = 0; i < kKeyCount; ++i) {
        std::copy(records[i].begin(), records[i].end(), image.begin() + i * kRecordSize);
    }
    return image;
}

void KeyTable::setImage(const KeyImage& image) {
    for (int i = 0; i < kKeyCount; ++i) {
        auto first = image.begin() + i * kRecordSize;
        std::copy(first, first + kRecordSize, records[i].begin());
    }
}

void ResetAtStartUp(KeyTable& table) {
    for (KeyRecord& record : table.records) {
        record.fill(0);
        // The end is exclusive, so relay value 1 at byte 108 is the last one filled.
        std::fill(record.begin() + offset::kKeyIndex, record.begin() + offset::kRelayValue1 + 1,
                  kEmptyByte);
    }
}

void ZeroRecord(KeyRecord& record) {
    record.fill(0);
}

void ZeroTable(KeyTable& table) {
    for (KeyRecord& record : table.records) {
        ZeroRecord(record);
    }
}

void MakeFresh(KeyRecord& record, int baudListIndex) {
    // Bytes 0 and 1 and everything from byte 112 on, the name included, keep their values, so
    // IsInUse answers as before.
    std::fill(record.begin() + offset::kKeyIndex, record.begin() + offset::kEndMark + 1,
              kEmptyByte);
    record[offset::kLineSettings] = static_cast<std::uint8_t>(baudListIndex);
    record[offset::kReadValue] = kEmptyByte;
    record[offset::kSendMode] = 1;
}

bool IsInUse(const KeyRecord& record) {
    return record[offset::kInUse] == 1;
}

std::string ReadName(const KeyRecord& record) {
    auto first = record.begin() + offset::kName;
    auto nul = std::find(first, record.end(), std::uint8_t{0});
    return std::string(first, nul);
}

std::string_view CutAtCharacterBoundary(std::string_view big5, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < big5.size()) {
        const auto lead = static_cast<unsigned char>(big5[end]);
        // A lead byte with nothing after it counts as a single byte. With a limit of 99, a
        // double-byte character starting at byte 98 is left out whole.
        const bool doubleByte = lead >= 0x81 && lead <= 0xFE && end + 1 < big5.size();
        const std::size_t width = doubleByte ? 2 : 1;
        if (end + width > maxBytes) {
            break;
        }
        end += width;
    }
    return big5.substr(0, end);
}

void WriteName(KeyRecord& record, std::string_view big5Name) {
    const std::string_view name = CutAtCharacterBoundary(big5Name, kMaxNameBytes);
    std::copy(name.begin(), name.end(), record.begin() + offset::kName);
    // At most 99 name bytes put the NUL no later than byte 213, the record's last.
    record[offset::kName + name.size()] = 0;
}

std::uint8_t SendModeCodeFromIndex(int index) {
    if (index < 0 || index >= kSendModeItemCount) {
        return kEmptyByte;
    }
    // Codes run on to 21, then step by 5: index 22 gives 26 and index 57 gives 201.
    return static_cast<std::uint8_t>(index < 22 ? index : 5 * index - 84);
}

int SendModeIndexFromCode(int code) {
    // Codes rise with the index, so at most one item matches; 22 to 25 and 0xFF match none.
    for (int index = 0; index < kSendModeItemCount; ++index) {
        if (SendModeCodeFromIndex(index) == code) {
            return index;
        }
    }
    return -1;
}

int SendModeIntervalMs(int index) {
    if (index < 2 || index >= kSendModeItemCount) {
        return 0;
    }
    // Index 2 gives 5 ms, 21 gives 100, 22 gives 125 and 57 gives 1000.
    return (SendModeCodeFromIndex(index) - 1) * 5;
}

}  // namespace zr5
