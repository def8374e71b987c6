/*
 * Looks up bytes of a key record in the model's lists and returns the words found. Each value is
 * checked before it serves as an index, so one without an item gives nothing.
 */
#include "key_view.h"

#include "model/list_items.h"
#include "platform/big5_codec.h"

namespace zr5::tool {

std::optional<std::string> RelayActionText(std::uint8_t value) {
    if (value >= kRelayActionItems.size()) {
        return std::nullopt;
    }
    return std::string(kRelayActionItems[value]);
}

std::optional<std::string> SendModeText(std::uint8_t code) {
    const int index = SendModeIndexFromCode(code);
    if (index < 0) {
        return std::nullopt;
    }
    return std::string(SendModeItemText(index));
}

// Zero is answered before the table is consulted, so its entry 0 is not used. A box with an empty
// caption is named by its value: 1 then gives "box 1".
std::optional<std::string> OptionText(std::uint8_t value) {
    if (value == 0) {
        return "none";
    }
    if (value >= kOptionCaptions.size()) {
        return std::nullopt;
    }
    const std::string_view caption = kOptionCaptions[value];
    return caption.empty() ? "box " + std::to_string(value) : std::string(caption);
}

std::array<std::uint8_t, 3> RelayValues(const KeyRecord& record) {
    return {record[offset::kRelayValue1], record[offset::kRelayValue2],
            record[offset::kRelayValue3]};
}

std::u16string KeyName(const KeyRecord& record) {
    return DecodeBig5(ReadName(record));
}

}  // namespace zr5::tool
