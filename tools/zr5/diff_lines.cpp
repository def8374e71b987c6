/*
 * Compares two configurations and returns the differences in a fixed order: model, tag, advanced
 * flag, settings, then the keys by index. Both images are loaded into key tables, so that
 * DiffRecords can walk two records side by side. Within a record the name is compared as text, the
 * bytes before it one by one, and what lies behind the longer name as raw bytes.
 */
#include "diff_lines.h"

#include <algorithm>

#include "editor/byte_text.h"
#include "key_view.h"
#include "model/line_settings.h"
#include "record_fields.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

std::string Change(const std::string& what, const std::string& before, const std::string& after) {
    return what + ": " + before + " -> " + after;
}

// A value that has no text is still shown, as the bare number, so a byte outside the known choices
// does not vanish from the diff.
std::string WithText(std::uint8_t value, const std::optional<std::string>& text) {
    return text ? std::to_string(value) + " (" + *text + ")" : std::to_string(value);
}

// Takes an index into the data bytes, not an offset into the record; ByteValue subtracts
// offset::kData before calling.
bool IsCountBox(int dataIndex) {
    return std::ranges::any_of(
        kByteGroups, [dataIndex](const ByteGroup& group) { return group.countBox == dataIndex; });
}

// A byte in the form that suits its field: hexadecimal for hexadecimal-kind data, the list
// item for a list, decimal for the rest, counts included, as `show` writes them.
std::string ByteValue(int offset, std::uint8_t value) {
    // Count boxes are excluded from the hexadecimal branch even inside hexadecimal data. They fall
    // through to the default case, so a count of ten reads 10.
    const bool data = offset >= offset::kData && offset < offset::kData + kDataCount;
    if (data && KindOfDataByte(offset - offset::kData) == DataByteKind::Hex &&
        !IsCountBox(offset - offset::kData)) {
        return ByteToHexText(value);
    }
    switch (offset) {
        case offset::kLineSettings:
            return ByteToHexText(value) + " (" + LineSettingsText(value) + ")";
        case offset::kRelayAction:
            return WithText(value, RelayActionText(value));
        case offset::kSendMode:
            return WithText(value, SendModeText(value));
        case offset::kOption:
            return WithText(value, OptionText(value));
        default:
            return std::to_string(value);
    }
}

void DiffRecords(int index, const KeyRecord& before, const KeyRecord& after,
                 std::vector<std::string>& lines) {
    // Indexes start at 0 and the keys a user sees at 1, so index 2 is reported as "key 3".
    const std::string key = "key " + std::to_string(index + 1);
    const std::string nameBefore = ReadName(before);
    const std::string nameAfter = ReadName(after);
    if (nameBefore != nameAfter) {
        lines.push_back(
            Change(key + ": name", QuotedName(KeyName(before)), QuotedName(KeyName(after))));
    }
    // This loop and the last one rely on the name being the record's final field: everything below
    // offset::kName is compared here, everything from there on as a name.
    for (int at = 0; at < offset::kName; ++at) {
        if (before[at] != after[at]) {
            lines.push_back(Change(key + ": " + ByteLabel(at), ByteValue(at, before[at]),
                                   ByteValue(at, after[at])));
        }
    }
    // The rest of the name field, after both names and their NULs.
    const auto first = std::min<std::size_t>(std::max(nameBefore.size(), nameAfter.size()) + 1,
                                             static_cast<std::size_t>(kNameSize));
    // For names of 2 and 4 characters first is 5, skipping the longer name and its NUL, which the
    // name line above has covered. The minimum stops first at kNameSize when a name fills the
    // field.
    for (std::size_t at = offset::kName + first; at < kRecordSize; ++at) {
        if (before[at] != after[at]) {
            lines.push_back(
                Change(key + ": name byte " + std::to_string(at - offset::kName) + " after the NUL",
                       ByteToHexText(before[at]), ByteToHexText(after[at])));
        }
    }
}

}  // namespace

std::vector<std::string> DiffLines(const ConfigFile& before, const ConfigFile& after) {
    std::vector<std::string> lines;
    if (before.ModelNumber != after.ModelNumber) {
        lines.push_back(
            Change("model", std::to_string(before.ModelNumber), std::to_string(after.ModelNumber)));
    }
    if (before.FileTag != after.FileTag) {
        lines.push_back(Change("tag", "\"" + TagText(before.FileTag) + "\"",
                               "\"" + TagText(after.FileTag) + "\""));
    }
    if (before.AdvancedFlag != after.AdvancedFlag) {
        lines.push_back(Change("advanced flag", std::to_string(before.AdvancedFlag),
                               std::to_string(after.AdvancedFlag)));
    }
    // The table supplies both the label and the member pointer, so a field added to
    // kSettingsFields is compared without a change here.
    for (const SettingsField& item : kSettingsFields) {
        if (before.Settings.*item.member != after.Settings.*item.member) {
            lines.push_back(Change("settings: " + std::string(item.label),
                                   std::to_string(before.Settings.*item.member),
                                   std::to_string(after.Settings.*item.member)));
        }
    }
    KeyTable tableBefore;
    KeyTable tableAfter;
    tableBefore.setImage(before.Image);
    tableAfter.setImage(after.Image);
    for (int index = 0; index < kKeyCount; ++index) {
        DiffRecords(index, tableBefore[index], tableAfter[index], lines);
    }
    return lines;
}

}  // namespace zr5::tool
