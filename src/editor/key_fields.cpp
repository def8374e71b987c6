/*
 * Converts between the bytes of a key record and the texts, ticks and list indexes of the window's
 * fields. Showing starts from the fields passed in, empties the data boxes, fills them again from
 * a record in use, and then takes the settings from that record. Storing checks the counts before
 * it touches anything, then changes a copy of the table and hands it back with a status. The
 * display mode picks the text form of the data bytes in both directions, so texts shown in one
 * mode have to be stored in the same mode.
 */
#include "editor/key_fields.h"

#include <algorithm>

#include "editor/byte_text.h"
#include "model/line_settings.h"

namespace zr5 {
namespace {

// The five option boxes in the order storing reads them; the last ticked one wins.
struct OptionBox {
    // A member pointer lets the same table set the ticks in ShowSettings and read them in
    // OptionFromTicks.
    bool KeyFields::*box;
    std::uint8_t option;
};
constexpr std::array<OptionBox, 5> kOptionBoxes{{
    {&KeyFields::OptionRxUp, 3},
    {&KeyFields::Option1, 1},
    {&KeyFields::Option2, 2},
    {&KeyFields::OptionAdd, 4},
    {&KeyFields::OptionSubtract, 5},
}};

// Runs parallel to kByteGroups: CheckCounts uses one index for both, so the order TX, RX group 1,
// RX group 2 must match there.
constexpr std::array<StoreStatus, kByteGroups.size()> kCountFailures{
    StoreStatus::TxCountTooLarge, StoreStatus::Rx1CountTooLarge, StoreStatus::Rx2CountTooLarge};

// Key-name mode is tested first, so there even the empty byte goes through the key-name
// conversion; in hexadecimal mode it gives an empty box, whatever the kind of the byte.
std::string DataByteText(std::uint8_t byte, int index, int asciiMode) {
    if (asciiMode == kKeyNameMode) {
        return ByteToKeyNameText(byte);
    }
    if (byte == kEmptyByte) {
        return {};
    }
    return KindOfDataByte(index) == DataByteKind::Hex ? ByteToHexText(byte)
                                                      : ByteToDecimalText(byte);
}

void ShowNames(const KeyTable& table, KeyFields& fields) {
    // Record 63 belongs to advanced configurations only; its box is never filled.
    for (int i = 0; i < kKeyCount - 1; ++i) {
        // A record not in use empties its box, so no name from an earlier table stays behind.
        fields.KeyNameBoxes[static_cast<std::size_t>(i)] =
            IsInUse(table[i]) ? ReadName(table[i]) : std::string();
    }
}

void ShowStoredBytes(const KeyRecord& record, int asciiMode, KeyFields& fields) {
    const std::uint8_t lineSettings = record[offset::kLineSettings];
    // Only these two texts follow the stored line settings; the baud, parity, data bits and stop
    // bits indexes stay as they were passed in.
    fields.LineSettingsByte = ByteToHexText(lineSettings);
    fields.LineSettingsText = LineSettingsSummary(lineSettings);
    for (int j = 0; j < kDataCount; ++j) {
        fields.DataBoxes[static_cast<std::size_t>(j)] =
            DataByteText(record[static_cast<std::size_t>(offset::kData + j)], j, asciiMode);
    }
}

void ShowSettings(const KeyRecord& record, int currentKey, KeyFields& fields) {
    const std::uint8_t option = record[offset::kOption];
    for (const OptionBox& box : kOptionBoxes) {
        // Ticks at most one box; an option byte of 0 matches none and unticks all five.
        fields.*box.box = option == box.option;
    }
    const int relayAction = record[offset::kRelayAction];
    // A byte at or past kRelayActionCount has no item in the list and becomes -1, no selection.
    fields.RelayAction = relayAction < kRelayActionCount ? relayAction : -1;
    fields.SendMode = SendModeIndexFromCode(record[offset::kSendMode]);
    fields.ReadValue = record[offset::kReadValue];
    // Records count from 0 and key numbers from 1, so record 0 shows "1".
    fields.KeyNumber = std::to_string(currentKey + 1);
    fields.TxKeyNumber = fields.KeyNumber;
    fields.RelayValue1 = ByteToDecimalText(record[offset::kRelayValue1Copy]);
    fields.RelayValue2 = ByteToDecimalText(record[offset::kRelayValue2Copy]);
    fields.RelayValue3 = ByteToDecimalText(record[offset::kRelayValue3Copy]);
}

// A count that names more bytes than were entered shows "FF" in the missing places, which
// storing turns back into the empty byte.
void FillPlaceholders(KeyFields& fields) {
    for (const ByteGroup& group : kByteGroups) {
        const std::string& countText = fields.DataBoxes[static_cast<std::size_t>(group.countBox)];
        // Capping at the limit keeps the loop inside its group: a TX count of 60 fills no further
        // than 45 boxes.
        const int count = std::min(CountFromText(countText), group.limit);
        for (int box = group.firstBox; box < group.firstBox + count; ++box) {
            std::string& text = fields.DataBoxes[static_cast<std::size_t>(box)];
            if (text.empty()) {
                text = "FF";
            }
        }
    }
}

StoreStatus CheckCounts(const KeyFields& fields) {
    for (std::size_t g = 0; g < kByteGroups.size(); ++g) {
        const std::string& text =
            fields.DataBoxes[static_cast<std::size_t>(kByteGroups[g].countBox)];
        // An empty count box passes unparsed, and a count equal to the limit is accepted: 45
        // passes for TX, 46 is refused.
        if (!text.empty() && CountFromText(text) > kByteGroups[g].limit) {
            return kCountFailures[g];
        }
    }
    return StoreStatus::Stored;
}

// Later table entries overwrite earlier ones, so OptionRxUp and Option1 ticked together give 1,
// not 3; no tick gives 0.
std::uint8_t OptionFromTicks(const KeyFields& fields) {
    std::uint8_t option = 0;
    for (const OptionBox& box : kOptionBoxes) {
        if (fields.*box.box) {
            option = box.option;
        }
    }
    return option;
}

// A list index as a byte: no selection (-1) becomes the empty byte 0xFF.
std::uint8_t ListIndexByte(int index) {
    return static_cast<std::uint8_t>(index & 0xFF);
}

void StoreSettings(int currentKey, const KeyFields& fields, KeyRecord& record) {
    record[offset::kInUse] = 1;
    WriteName(record, "OK");
    record[offset::kKeyIndex] = static_cast<std::uint8_t>(currentKey);
    record[offset::kLineSettings] = EncodeLineSettings({.baudIndex = fields.Baud,
                                                        .parityIndex = fields.Parity,
                                                        .dataBitsIndex = fields.DataBits,
                                                        .stopBitsIndex = fields.StopBits});
    record[offset::kRelayAction] = ListIndexByte(fields.RelayAction);
    record[offset::kSendMode] = SendModeCodeFromIndex(fields.SendMode);
    record[offset::kOption] = OptionFromTicks(fields);
    // The read value is kept only with option 4 or 5 ticked: index 7 with OptionAdd stores 7,
    // while with Option1 alone the empty byte is stored whatever the list shows.
    record[offset::kReadValue] =
        fields.OptionAdd || fields.OptionSubtract ? ListIndexByte(fields.ReadValue) : kEmptyByte;
    record[offset::kEndMark] = kEmptyByte;
}

// The relay values are one setting of the whole configuration, kept in every record.
void StoreRelayValues(const KeyFields& fields, KeyTable& table) {
    const std::uint8_t value1 = DecimalTextToByte(fields.RelayValue1);
    const std::uint8_t value2 = DecimalTextToByte(fields.RelayValue2);
    const std::uint8_t value3 = DecimalTextToByte(fields.RelayValue3);
    for (KeyRecord& record : table.records) {
        // Both places get the same value; ShowSettings reads the copy.
        record[offset::kRelayValue1] = record[offset::kRelayValue1Copy] = value1;
        record[offset::kRelayValue2] = record[offset::kRelayValue2Copy] = value2;
        record[offset::kRelayValue3] = record[offset::kRelayValue3Copy] = value3;
    }
}

std::uint8_t HexModeDataByte(const std::string& text, int index) {
    return KindOfDataByte(index) == DataByteKind::Hex ? HexKindByteFromText(text)
                                                      : DecimalTextToByte(text);
}

void StoreDataBytes(int asciiMode, const KeyFields& fields, KeyRecord& record) {
    // The fill has to come before the loop, which then writes the data bytes over it; the + 1
    // takes in the byte at kRelayValue3 itself.
    if (asciiMode == kKeyNameMode) {
        // Key-name mode empties the relay values of the current record too; the other
        // records keep them.
        std::fill(record.begin() + offset::kData, record.begin() + offset::kRelayValue3 + 1,
                  kEmptyByte);
    }
    for (int j = 0; j < kDataCount; ++j) {
        const std::string& text = fields.DataBoxes[static_cast<std::size_t>(j)];
        record[static_cast<std::size_t>(offset::kData + j)] =
            asciiMode == kKeyNameMode ? KeyNameTextToByte(text) : HexModeDataByte(text, j);
    }
}

}  // namespace

KeyFields ShowKey(const KeyTable& table, int currentKey, int asciiMode, KeyFields fields) {
    ShowNames(table, fields);
    for (std::string& text : fields.DataBoxes) {
        text.clear();
    }
    fields.LineSettingsText.clear();
    if (!IsKeyIndex(currentKey)) {
        return fields;
    }
    const KeyRecord& record = table[currentKey];
    // A record not in use leaves the data boxes empty, yet its settings are still shown below.
    if (IsInUse(record)) {
        ShowStoredBytes(record, asciiMode, fields);
    }
    ShowSettings(record, currentKey, fields);
    // Has to come after ShowStoredBytes, because it reads the counts from the box texts and not
    // from the record.
    FillPlaceholders(fields);
    return fields;
}

StoreResult StoreKey(const KeyTable& table, int currentKey, int asciiMode,
                     const KeyFields& fields) {
    if (!IsKeyIndex(currentKey)) {
        return {StoreStatus::NoCurrentKey, table};
    }
    if (const StoreStatus counts = CheckCounts(fields); counts != StoreStatus::Stored) {
        return {counts, table};
    }
    StoreResult result{StoreStatus::Stored, table};
    StoreSettings(currentKey, fields, result.table[currentKey]);
    StoreRelayValues(fields, result.table);
    // Has to follow StoreRelayValues: in key-name mode it empties relay bytes of this record,
    // which the other order would fill again.
    StoreDataBytes(asciiMode, fields, result.table[currentKey]);
    return result;
}

// Changes both arguments in place; ticks, list indexes and relay texts keep their values here.
// Name box 63 is emptied too, which ShowKey would not do.
void ResetAllFields(KeyTable& table, KeyFields& fields) {
    for (std::string& name : fields.KeyNameBoxes) {
        name.clear();
    }
    for (std::string& text : fields.DataBoxes) {
        text.clear();
    }
    ZeroTable(table);
}

}  // namespace zr5
