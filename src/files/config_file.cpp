/*
 * Converts between the editor's state and the fixed-size byte layout of a configuration file.
 * Saving gathers state and fields into a ConfigFile, which is then encoded; opening lays the
 * file's bytes over an encoding of the present values, parses the result and applies it. That
 * overlay is what lets a short file keep the values it does not reach. Encoding and parsing share
 * the offsets and the field table below, so they must change together.
 */
#include "files/config_file.h"

#include <algorithm>

#include "editor/byte_text.h"
#include "model/line_settings.h"
#include "model/list_items.h"

namespace zr5 {
namespace {

// After the image come 28 bytes of settings, then the flag at +28, the tag at +32 and the model
// number at +36, ending at +40, which is kConfigFileSize.
constexpr std::size_t kSettingsOffset = kImageSize;
constexpr std::size_t kAdvancedFlagOffset = kSettingsOffset + kSettingsRecordSize;
constexpr std::size_t kFileTagOffset = kAdvancedFlagOffset + 4;
constexpr std::size_t kModelNumberOffset = kFileTagOffset + 4;

// The order here is the order in the file: entry i lies at kSettingsOffset + 4 * i. Reordering the
// entries would make existing files read wrongly.
constexpr std::array<std::int32_t SettingsRecord::*, 7> kSettingsFields{
    &SettingsRecord::BaudIndex,     &SettingsRecord::DataBitsIndex, &SettingsRecord::ParityIndex,
    &SettingsRecord::StopBitsIndex, &SettingsRecord::RelayValue1,   &SettingsRecord::RelayValue2,
    &SettingsRecord::RelayValue3,
};

// Writes the lowest byte first whatever the machine's own byte order: 300 becomes 2C 01 00 00, and
// -1 becomes FF FF FF FF.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

std::int32_t GetInt32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The byte is widened to 32 unsigned bits before the shift; as a plain int, a byte of 0x80
        // or more shifted by 24 would run into the sign bit.
        bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// Needs at least kConfigFileSize bytes and does not check. DecodeConfigFile meets this by passing
// a full encoded buffer, never the file's own bytes.
ConfigFile ParseConfigFile(const std::vector<std::uint8_t>& bytes) {
    ConfigFile file;
    std::copy_n(bytes.begin(), kImageSize, file.Image.begin());
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        file.Settings.*kSettingsFields[i] = GetInt32(bytes, kSettingsOffset + 4 * i);
    }
    file.AdvancedFlag = GetInt32(bytes, kAdvancedFlagOffset);
    std::copy_n(bytes.begin() + kFileTagOffset, file.FileTag.size(), file.FileTag.begin());
    file.ModelNumber = GetInt32(bytes, kModelNumberOffset);
    return file;
}

// For a list of 4 items, 3 stays 3, while 4 and -2 both become -1.
int ListIndexOrNone(std::int32_t index, std::size_t itemCount) {
    return index >= 0 && static_cast<std::size_t>(index) < itemCount ? index : -1;
}

}  // namespace

std::vector<std::uint8_t> EncodeConfigFile(const ConfigFile& file) {
    std::vector<std::uint8_t> bytes(kConfigFileSize);
    std::copy(file.Image.begin(), file.Image.end(), bytes.begin());
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        PutInt32(bytes, kSettingsOffset + 4 * i, file.Settings.*kSettingsFields[i]);
    }
    PutInt32(bytes, kAdvancedFlagOffset, file.AdvancedFlag);
    std::copy(file.FileTag.begin(), file.FileTag.end(), bytes.begin() + kFileTagOffset);
    PutInt32(bytes, kModelNumberOffset, file.ModelNumber);
    return bytes;
}

void DecodeConfigFile(std::span<const std::uint8_t> bytes, ConfigFile& into) {
    // The fields are read one after the other into their targets' memory, so a file that
    // ends early overwrites exactly a prefix of the targets laid end to end.
    std::vector<std::uint8_t> targets = EncodeConfigFile(into);
    // If a file ends two bytes into BaudIndex with 03 00 and the present value is -1, the result
    // is FFFF0003, or -65533, which ApplySettingsToLists then turns into no selection.
    const std::size_t read = std::min(bytes.size(), kConfigFileSize);
    std::copy_n(bytes.begin(), read, targets.begin());
    into = ParseConfigFile(targets);
}

FileTagBytes IdentityTag(std::string_view identity) {
    constexpr std::size_t kFirst = 6;  // character 7, counted from 1
    FileTagBytes tag{};
    // Stops at whichever ends first, the tag or the identity: "QTN R-51" gives '5', '1', 0, 0.
    for (std::size_t i = 0; i < tag.size() && kFirst + i < identity.size(); ++i) {
        tag[i] = static_cast<std::uint8_t>(identity[kFirst + i]);
    }
    return tag;
}

FileTagBytes FileTagToSave(const FileTagBytes& fileTag, std::string_view identity) {
    const bool fromFile =
        std::any_of(fileTag.begin(), fileTag.end(), [](std::uint8_t byte) { return byte != 0; });
    return fromFile ? fileTag : IdentityTag(identity);
}

bool TagMatchesIdentity(const FileTagBytes& fileTag, std::string_view identity) {
    return fileTag == IdentityTag(identity);
}

SettingsRecord SettingsFromFields(const KeyFields& fields) {
    // The record holds whole integers, so a relay value keeps its full value here ("300"
    // stays 300); only the key records cut it to a byte. Opening never reads it back.
    return SettingsRecord{
        .BaudIndex = fields.Baud,
        .DataBitsIndex = fields.DataBits,
        .ParityIndex = fields.Parity,
        .StopBitsIndex = fields.StopBits,
        .RelayValue1 = DecimalTextToInt(fields.RelayValue1),
        .RelayValue2 = DecimalTextToInt(fields.RelayValue2),
        .RelayValue3 = DecimalTextToInt(fields.RelayValue3),
    };
}

// Leaves the relay value texts in `fields` untouched.
void ApplySettingsToLists(const SettingsRecord& settings, KeyFields& fields) {
    fields.Baud = ListIndexOrNone(settings.BaudIndex, kBaudRates.size());
    fields.Parity = ListIndexOrNone(settings.ParityIndex, kParityItems.size());
    fields.DataBits = ListIndexOrNone(settings.DataBitsIndex, kDataBitsItems.size());
    fields.StopBits = ListIndexOrNone(settings.StopBitsIndex, kStopBitsItems.size());
}

// The state is not changed: a tag taken from the identity goes into the result but not into
// state.FileTag.
ConfigFile ConfigFileToSave(const EditorState& state, const KeyFields& fields) {
    return ConfigFile{
        .Image = state.Table.image(),
        .Settings = SettingsFromFields(fields),
        .AdvancedFlag = state.AdvancedFlag,
        .FileTag = FileTagToSave(state.FileTag, state.IdentityString),
        .ModelNumber = state.ModelNumber,
    };
}

void ReadConfigFileIntoState(std::span<const std::uint8_t> bytes, EditorState& state,
                             KeyFields& fields) {
    // Filled with the present values first, because DecodeConfigFile keeps whatever the bytes do
    // not cover. The relay values serve just to complete the record and do not return to `fields`.
    ConfigFile file{
        .Image = state.Table.image(),
        .Settings = SettingsFromFields(fields),
        .AdvancedFlag = state.AdvancedFlag,
        .FileTag = state.FileTag,
        .ModelNumber = state.ModelNumber,
    };
    DecodeConfigFile(bytes, file);
    ApplyConfigFile(file, state, fields);
}

// CurrentKey and the other fields of the window stay as they were, so they do not yet reflect the
// new table.
void ApplyConfigFile(const ConfigFile& file, EditorState& state, KeyFields& fields) {
    state.Table.setImage(file.Image);
    state.AdvancedFlag = file.AdvancedFlag;
    state.FileTag = file.FileTag;
    state.ModelNumber = file.ModelNumber;
    ApplySettingsToLists(file.Settings, fields);
}

ConfigFile NewlyStartedConfiguration() {
    KeyTable table;
    ResetAtStartUp(table);
    // The flag, tag and model number are not named and so take their defaults of zero.
    return ConfigFile{.Image = table.image(), .Settings = SettingsFromFields(KeyFields{})};
}

ConfigFile OpenInNewlyStartedWindow(std::span<const std::uint8_t> bytes) {
    ConfigFile file = NewlyStartedConfiguration();
    // With no bytes at all, the start-up configuration comes back unchanged.
    DecodeConfigFile(bytes, file);
    return file;
}

}  // namespace zr5
