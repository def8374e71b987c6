#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/key_record.h"

namespace zr5 {

inline constexpr int kKeyCount = 64;
inline constexpr int kImageSize = kKeyCount * kRecordSize;  // 13,696

inline bool IsKeyIndex(int key) {
    return key >= 0 && key < kKeyCount;
}

using KeyImage = std::array<std::uint8_t, kImageSize>;

// The 64 key records; record i is bytes 214 * i to 214 * i + 213 of the saved image.
struct KeyTable {
    std::array<KeyRecord, kKeyCount> records{};

    KeyRecord& operator[](int i) { return records[static_cast<std::size_t>(i)]; }
    const KeyRecord& operator[](int i) const { return records[static_cast<std::size_t>(i)]; }

    KeyImage image() const;
    void setImage(const KeyImage& image);

    bool operator==(const KeyTable&) const = default;
};

// Record states.
void ResetAtStartUp(KeyTable& table);  // bytes 0, 1 zero, 2 to 108 0xFF, the rest zero
void ZeroRecord(KeyRecord& record);
void ZeroTable(KeyTable& table);
// A never-stored key selected for editing; baudListIndex is the hidden baud list's item
// index, stored unshifted.
void MakeFresh(KeyRecord& record, int baudListIndex);

bool IsInUse(const KeyRecord& record);  // only the value 1 counts

// The name: Big5 bytes up to the NUL (or the end of the field).
std::string ReadName(const KeyRecord& record);
// Writes the name and its NUL, cut to at most 99 bytes at a character boundary; the bytes
// after the NUL keep their values.
void WriteName(KeyRecord& record, std::string_view big5Name);
// The longest prefix of at most maxBytes that does not split a Big5 double-byte character.
std::string_view CutAtCharacterBoundary(std::string_view big5, std::size_t maxBytes);

// Send mode list: 58 items; SendModeCode for index, and the index whose code is `code`.
inline constexpr int kSendModeItemCount = 58;
std::uint8_t SendModeCodeFromIndex(int index);  // -1 gives 0xFF
int SendModeIndexFromCode(int code);            // -1 when no item has the code
// Interval in ms of a timed send-mode item (index 2 to 57); 0 for the first two items and for
// an index that names no item.
int SendModeIntervalMs(int index);

// Relay action list size and the option values of the five check boxes.
inline constexpr int kRelayActionCount = 9;

}  // namespace zr5
