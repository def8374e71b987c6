/*
 * Words a configuration file for `show`, as text for people or JSON for programs. DescribeFile and
 * DescribeKey turn stored bytes into phrases, which ShowText and KeyText set behind labels;
 * KeyJson and ShowJson read the same bytes but keep the raw numbers beside the item texts. Records
 * are read through a KeyTable filled from the file's image. Key indexes count from 0 in the code,
 * while the key number shown is one higher. Nothing is kept between calls and the file is not
 * changed.
 */
#include "show_text.h"

#include "editor/byte_text.h"
#include "key_view.h"
#include "model/editor_state.h"
#include "model/line_settings.h"
#include "model/list_items.h"
#include "record_fields.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

struct NamedGroup {
    const char* jsonName;
    const char* title;
    ByteGroup group;
    int linkIndex;  // -1 for none
};

// The order counts: DescribeKey takes these entries by position for its tx, rx1 and rx2 texts.
// KeyJson goes by jsonName instead.
constexpr std::array<NamedGroup, 3> kGroups{{
    {"tx", "TX", kTxGroup, -1},
    {"rx1", "RX 1", kRx1Group, data::kRx1Link},
    {"rx2", "RX 2", kRx2Group, data::kRx2Link},
}};

// ShowText pads its own labels by hand to this same width, so a change here has to be made there
// too.
constexpr std::size_t kLabelWidth = 15;
constexpr int kDataGridColumns = 10;

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// The text right-aligned in `width` characters.
std::string RightAligned(const std::string& text, std::size_t width) {
    // The min keeps the unsigned subtraction from wrapping: "7" in width 3 gets two blanks, and a
    // text longer than the width comes back whole.
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

// For the text form only; the JSON form gives an empty byte as its number.
std::string ByteOrDash(std::uint8_t byte) {
    return byte == kEmptyByte ? "-" : Number(byte);
}

Json TextOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

// Two blanks, the label filled up to 15 characters, then the value: "TX" is followed by 13 blanks.
// A label of 15 characters or more would run straight into its value, so keep labels shorter.
std::string Line(const std::string& label, const std::string& value) {
    return "  " + label + std::string(kLabelWidth - std::min(kLabelWidth, label.size()), ' ') +
           value + "\n";
}

// The number comes first, so a value without a text can still be read: 9 without one becomes "9
// (no item)".
std::string WithCode(std::uint8_t value, const std::optional<std::string>& text) {
    return Number(value) + "  " + text.value_or("(no item)");
}

std::string RelayValuesText(const KeyRecord& record) {
    const auto values = RelayValues(record);
    return "1 ON " + Number(values[0]) + ", OFF " + Number(values[1]) + ", 2 ON " +
           Number(values[2]);
}

// Each setting shows its index beside the text, so an index outside the list is still told: "no
// item (index 12)".
std::string SettingsText(const SettingsRecord& settings) {
    const auto item = [](const std::optional<std::string>& text, std::int32_t index) {
        return text.value_or("no item") + " (index " + Number(index) + ")";
    };
    return "baud " + item(ItemText(kBaudItems, settings.BaudIndex), settings.BaudIndex) +
           ", parity " + item(ItemText(kParityItems, settings.ParityIndex), settings.ParityIndex) +
           ", data " +
           item(ItemText(kDataBitsItems, settings.DataBitsIndex), settings.DataBitsIndex) +
           ", stop " +
           item(ItemText(kStopBitsItems, settings.StopBitsIndex), settings.StopBitsIndex) +
           "; relay values " + Number(settings.RelayValue1) + ", " + Number(settings.RelayValue2) +
           ", " + Number(settings.RelayValue3);
}

// The count is printed as stored, while the bytes are those PresentBytes returns; the two are not
// compared here. A group with an empty count, no bytes and no link is just "count -".
std::string GroupText(const KeyRecord& record, const NamedGroup& named) {
    const std::uint8_t count = DataByte(record, named.group.countBox);
    std::string text = count == kEmptyByte ? "count -" : "count " + Number(count);
    const auto present = PresentBytes(record, named.group);
    if (!present.empty()) {
        text += ": " + HexBytes(present);
    }
    // TX carries -1 and must skip this, since the link index is used directly to read a data byte.
    if (named.linkIndex >= 0) {
        text += ", link " + ByteOrDash(DataByte(record, named.linkIndex));
    }
    return text;
}

std::string ScheduleText(const KeyRecord& record) {
    std::string text;
    for (int pair = 0; pair < data::kSchedulePairs; ++pair) {
        // An empty pair is written as "-/-" rather than left out, so a pair's place in the line
        // tells which one it is.
        text += (pair == 0 ? "" : "  ") +
                ByteOrDash(DataByte(record, data::ScheduleTimeIndex(pair))) + "/" +
                ByteOrDash(DataByte(record, data::ScheduleKeyIndex(pair)));
    }
    return text;
}

// The name passes through QuotedName, so control characters in it reach the terminal as escapes.
// Index 0 is headed "Key 1".
std::string KeyText(const KeyRecord& record, int index) {
    const KeyWords words = DescribeKey(record);
    std::string text = "Key " + Number(index + 1) + "  " + QuotedName(KeyName(record)) + "\n";
    text += Line("Line settings", words.lineSettings);
    text += Line("Relay action", words.relayAction);
    text += Line("Send mode", words.sendMode);
    text += Line("Option", words.option);
    text += Line("TX", words.tx);
    text += Line("RX 1", words.rx1);
    text += Line("RX 2", words.rx2);
    text += Line("Schedule", words.schedule + "  (time/key)");
    text += Line("Delayed", words.delayed);
    return text;
}

// A byte for which the view has no baud rate or no parity gives null for that member; the byte
// itself is there in either case.
Json LineSettingsJson(std::uint8_t byte) {
    const LineSettingsView view = ViewLineSettings(byte);
    return {{"byte", byte},
            {"baud", view.baudRate ? Json(*view.baudRate) : Json()},
            {"parity", TextOrNull(view.parity)},
            {"dataBits", view.dataBits},
            {"stopBits", view.stopBits}};
}

Json CodeJson(std::uint8_t value, const std::optional<std::string>& text) {
    return {{"value", value}, {"text", TextOrNull(text)}};
}

// The part common to both JSON forms: ShowJson lists these objects, and ShowKeyJson adds the
// remaining fields to one. A member renamed or dropped here changes both.
Json KeyJson(const KeyRecord& record, int index) {
    Json key{
        {"key", index + 1},
        {"lineSettings", LineSettingsJson(record[offset::kLineSettings])},
        {"relayAction",
         CodeJson(record[offset::kRelayAction], RelayActionText(record[offset::kRelayAction]))},
        {"sendMode", CodeJson(record[offset::kSendMode], SendModeText(record[offset::kSendMode]))},
        {"option", CodeJson(record[offset::kOption], OptionText(record[offset::kOption]))},
        {"readValue", record[offset::kReadValue]},
    };
    PutName(key, ReadName(record));
    for (const NamedGroup& named : kGroups) {
        Json group{
            {"count", DataByte(record, named.group.countBox)},
            {"bytes", HexBytes(PresentBytes(record, named.group))},
        };
        // For tx the member is missing altogether, not null, so a reader has to test for it.
        if (named.linkIndex >= 0) {
            group["link"] = DataByte(record, named.linkIndex);
        }
        key[named.jsonName] = group;
    }
    Json schedule = Json::array();
    // Empty pairs are kept, so the position in the array is the pair's number.
    for (int pair = 0; pair < data::kSchedulePairs; ++pair) {
        schedule.push_back(Json{{"time", DataByte(record, data::ScheduleTimeIndex(pair))},
                                {"key", DataByte(record, data::ScheduleKeyIndex(pair))}});
    }
    key["schedule"] = schedule;
    key["delayedExecution"] = Json{{"time", DataByte(record, data::kDelayedTime)},
                                   {"key", DataByte(record, data::kDelayedKey)}};
    return key;
}

// Widened to int so that the values come out as an array of plain numbers.
Json ByteArray(std::span<const std::uint8_t> bytes) {
    return std::vector<int>(bytes.begin(), bytes.end());
}

}  // namespace

KeyWords DescribeKey(const KeyRecord& record) {
    const std::uint8_t lineSettings = record[offset::kLineSettings];
    const std::uint8_t action = record[offset::kRelayAction];
    const std::uint8_t sendMode = record[offset::kSendMode];
    const std::uint8_t option = record[offset::kOption];
    // Filled by position, and every field is a string, so a swapped pair would compile and put
    // texts under the wrong label. Keep this order equal to that of KeyWords.
    return {
        ByteToHexText(lineSettings) + "  " + LineSettingsText(lineSettings),
        WithCode(action, RelayActionText(action)),
        WithCode(sendMode, SendModeText(sendMode)),
        WithCode(option, OptionText(option)) + ", read value " + Number(record[offset::kReadValue]),
        GroupText(record, kGroups[0]),
        GroupText(record, kGroups[1]),
        GroupText(record, kGroups[2]),
        ScheduleText(record),
        "time " + ByteOrDash(DataByte(record, data::kDelayedTime)) + ", key " +
            ByteOrDash(DataByte(record, data::kDelayedKey)),
    };
}

FileWords DescribeFile(const OpenedConfiguration& opened) {
    const ConfigFile& file = opened.file;
    // Filled by position like KeyWords. The path is escaped for the terminal, and the relay values
    // are read from the record of the first key, index 0, as ShowJson does too.
    return {
        TerminalSafe(opened.path),
        Number(file.ModelNumber),
        "\"" + TagText(file.FileTag) + "\"" +
            (TagMatchesIdentity(file.FileTag, kIdentityString) ? "" : " (another product's)"),
        std::string(IsAdvanced(file.AdvancedFlag) ? "yes" : "no") + " (flag " +
            Number(file.AdvancedFlag) + ")",
        SettingsText(file.Settings),
        RelayValuesText(RecordOf(file, 0)),
    };
}

// Fills a whole table to read one record and returns it by value, because the table ends with the
// call. The index is not checked here; callers keep it from 0 to 63.
KeyRecord RecordOf(const ConfigFile& file, int index) {
    KeyTable table;
    table.setImage(file.Image);
    return table[index];
}

// The indexes come out in ascending order, which is the order in which both ShowText and ShowJson
// list the keys.
std::vector<int> KeysInUse(const ConfigFile& file) {
    KeyTable table;
    table.setImage(file.Image);
    std::vector<int> keys;
    for (int index = 0; index < kKeyCount; ++index) {
        if (IsInUse(table[index])) {
            keys.push_back(index);
        }
    }
    return keys;
}

std::string ShowText(const OpenedConfiguration& opened) {
    const FileWords words = DescribeFile(opened);
    std::string text;
    text += "File           " + words.file + "\n";
    text += "Model          " + words.model + "\n";
    text += "Tag            " + words.tag + "\n";
    text += "Advanced       " + words.advanced + "\n";
    text += "Settings       " + words.settings + "\n";
    text += "Relay values   " + words.relayValues + "\n";
    const std::vector<int> keys = KeysInUse(opened.file);
    text += "Keys in use    " + Number(static_cast<std::int64_t>(keys.size())) + "\n";
    // With no key in use the text ends after the count line, "Keys in use    0".
    for (const int index : keys) {
        text += "\n" + KeyText(RecordOf(opened.file, index), index);
    }
    return text;
}

Json ShowJson(const OpenedConfiguration& opened) {
    const ConfigFile& file = opened.file;
    KeyTable table;
    table.setImage(file.Image);
    Json keys = Json::array();
    // One table serves all keys here, where ShowText calls RecordOf and fills a new one for each
    // key.
    for (const int index : KeysInUse(file)) {
        keys.push_back(KeyJson(table[index], index));
    }
    const SettingsRecord& settings = file.Settings;
    // Each index stands beside its text, and the text is null when the list has no such item, so
    // the index remains the value to rely on.
    const Json settingsJson{
        {"baudIndex", settings.BaudIndex},
        {"baud", TextOrNull(ItemText(kBaudItems, settings.BaudIndex))},
        {"parityIndex", settings.ParityIndex},
        {"parity", TextOrNull(ItemText(kParityItems, settings.ParityIndex))},
        {"dataBitsIndex", settings.DataBitsIndex},
        {"dataBits", TextOrNull(ItemText(kDataBitsItems, settings.DataBitsIndex))},
        {"stopBitsIndex", settings.StopBitsIndex},
        {"stopBits", TextOrNull(ItemText(kStopBitsItems, settings.StopBitsIndex))},
        {"relayValue1", settings.RelayValue1},
        {"relayValue2", settings.RelayValue2},
        {"relayValue3", settings.RelayValue3},
    };
    // The path goes in without the \xHH escapes of the text form, which are meant for a terminal.
    return {
        {"file", opened.path},
        {"fileSize", opened.fileSize},
        {"notes", ReadingNotes(opened)},
        {"model", file.ModelNumber},
        {"tag", TagText(file.FileTag)},
        {"tagMatches", TagMatchesIdentity(file.FileTag, kIdentityString)},
        {"advancedFlag", file.AdvancedFlag},
        {"advanced", IsAdvanced(file.AdvancedFlag)},
        {"settings", settingsJson},
        {"relayValues", ByteArray(RelayValues(table[0]))},
        {"keys", keys},
    };
}

// Works for a key that is not in use as well: nothing is filtered, and the "In use" line tells the
// state along with the raw mark.
std::string ShowKeyText(const ConfigFile& file, int index) {
    const KeyRecord record = RecordOf(file, index);
    std::string text = KeyText(record, index);
    text += Line("In use", std::string(IsInUse(record) ? "yes" : "no") + " (mark " +
                               Number(record[offset::kInUse]) + ")");
    // The byte as stored in the record, not raised by one as the number in the heading is.
    text += Line("Key index", Number(record[offset::kKeyIndex]));
    text += Line("End mark", Number(record[offset::kEndMark]));
    text += Line("Relay values", RelayValuesText(record));
    text += Line("Relay copies", Number(record[offset::kRelayValue1Copy]) + ", " +
                                     Number(record[offset::kRelayValue2Copy]) + ", " +
                                     Number(record[offset::kRelayValue3Copy]));
    // The five blanks match the start of each row below: two blanks, a two-character row label and
    // one more blank. Each column is then three wide, for a blank and two digits.
    text += "  Data bytes (hexadecimal; row + column is the data index)\n     ";
    for (int column = 0; column < kDataGridColumns; ++column) {
        text += RightAligned(Number(column), 3);
    }
    // This index hides the parameter of the same name: from here on it counts data bytes, not
    // keys.
    for (int index = 0; index < kDataCount; ++index) {
        // A new row starts at 0, 10, 20 and so on, labelled with its first index; data byte 23 is
        // in row 20 under column 3.
        if (index % kDataGridColumns == 0) {
            text += "\n  " + RightAligned(Number(index), 2) + " ";
        }
        text += ' ';
        AppendHexByte(text, DataByte(record, index));
    }
    return text + "\n";
}

Json ShowKeyJson(const ConfigFile& file, int index) {
    const KeyRecord record = RecordOf(file, index);
    Json key = KeyJson(record, index);
    // The raw mark byte, not true or false; the text form words the same byte with IsInUse.
    key["inUse"] = record[offset::kInUse];
    key["keyIndex"] = record[offset::kKeyIndex];
    key["endMark"] = record[offset::kEndMark];
    key["relayValues"] = ByteArray(RelayValues(record));
    // Kept apart from "relayValues" so that a reader can compare the two sets.
    key["relayValueCopies"] =
        Json::array({record[offset::kRelayValue1Copy], record[offset::kRelayValue2Copy],
                     record[offset::kRelayValue3Copy]});
    // All data bytes in index order, empty ones included, so position 23 here is data index 23.
    key["data"] = ByteArray(std::span(record).subspan(offset::kData, kDataCount));
    return key;
}

}  // namespace zr5::tool
