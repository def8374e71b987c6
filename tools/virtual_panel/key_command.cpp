/*
 * Copies a key's TX count and TX bytes out of its record.
 */
#include "key_command.h"

#include <algorithm>

#include "editor/key_fields.h"

namespace zr5 {

std::vector<std::uint8_t> KeyCommand(const KeyRecord& record) {
    constexpr ByteGroup kTx = kByteGroups[0];
    const std::uint8_t count = record[offset::kData + kTx.countBox];
    if (count == kEmptyByte || count == 0) {
        return {};
    }
    const auto first = record.begin() + offset::kData + kTx.countBox;
    // The count byte goes along: a count of 3, if within the limit, gives four bytes.
    return {first, first + 1 + std::min<int>(count, kTx.limit)};
}

}  // namespace zr5
