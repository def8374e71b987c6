#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editor/key_fields.h"
#include "model/editor_state.h"

// The ".zr5" configuration file: the key table image, the window's transmission settings and
// a trailer of advanced flag, product tag and model number. Integers are 32-bit two's
// complement, little-endian.
namespace zr5 {

inline constexpr std::size_t kSettingsRecordSize = 28;
inline constexpr std::size_t kConfigFileSize = kImageSize + kSettingsRecordSize + 3 * 4;

using FileTagBytes = std::array<std::uint8_t, 4>;

// Seven integers in this order; data bits come before parity, unlike the window's lists.
// A list index of -1 (no selection) is kept as -1.
struct SettingsRecord {
    std::int32_t BaudIndex = 0;      // ComboBox8
    std::int32_t DataBitsIndex = 0;  // ComboBox6
    std::int32_t ParityIndex = 0;    // ComboBox5
    std::int32_t StopBitsIndex = 0;  // ComboBox7
    std::int32_t RelayValue1 = 0;    // Edit183
    std::int32_t RelayValue2 = 0;    // Edit184
    std::int32_t RelayValue3 = 0;    // Edit185
    bool operator==(const SettingsRecord&) const = default;
};

struct ConfigFile {
    KeyImage Image{};
    SettingsRecord Settings;
    std::int32_t AdvancedFlag = 0;
    FileTagBytes FileTag{};
    std::int32_t ModelNumber = 0;
    bool operator==(const ConfigFile&) const = default;
};

// Exactly kConfigFileSize bytes, the tag as it stands in `file`.
std::vector<std::uint8_t> EncodeConfigFile(const ConfigFile& file);

// Reads image, settings record, advanced flag, tag and model number from `bytes` in that
// order. Where the bytes end, each target is filled only as far as they reach and keeps the
// rest of its own bytes, a partly read integer included; bytes after the model number are
// ignored.
void DecodeConfigFile(std::span<const std::uint8_t> bytes, ConfigFile& into);

// Characters 7 to 10 of the identity ("5170" of "QTN R-5170"), zero where it is shorter.
FileTagBytes IdentityTag(std::string_view identity);
// The tag a save writes: the tag the configuration was opened with, or the identity's tag for
// a configuration that did not come from a file (all four bytes zero).
FileTagBytes FileTagToSave(const FileTagBytes& fileTag, std::string_view identity);
bool TagMatchesIdentity(const FileTagBytes& fileTag, std::string_view identity);

// Only the value 1 marks an advanced configuration; any other value is an ordinary one.
inline bool IsAdvanced(std::int32_t advancedFlag) {
    return advancedFlag == 1;
}

// The window's four line lists and three relay value texts as a settings record.
SettingsRecord SettingsFromFields(const KeyFields& fields);
// Opening selects the four lists from the record; an index outside a list's items leaves it
// without a selection. The relay values in the record are not used.
void ApplySettingsToLists(const SettingsRecord& settings, KeyFields& fields);

// What SaveConfigFile writes for the editor's state and the window's fields.
ConfigFile ConfigFileToSave(const EditorState& state, const KeyFields& fields);

// The reading part of opening, after the caller has cleared AdvancedFlag and FileTag: reads the
// file's bytes into the image, AdvancedFlag, FileTag and ModelNumber, and the settings record
// into the four lists. Anything the file is too short to hold keeps its current value,
// including the list indexes. The caller then runs ShowKey and checks the tag.
void ReadConfigFileIntoState(std::span<const std::uint8_t> bytes, EditorState& state,
                             KeyFields& fields);
// Puts a configuration read whole into the state and the four lists, as that reading part does.
void ApplyConfigFile(const ConfigFile& file, EditorState& state, KeyFields& fields);

// What a newly started window holds before any file is opened: the start-up image and lists,
// an ordinary configuration with no tag.
ConfigFile NewlyStartedConfiguration();
// `bytes` opened as a newly started window opens them: where they end early, the rest is what
// that window held; bytes past a whole file are ignored. The settings record is kept as read,
// even where an index names no item of its list.
ConfigFile OpenInNewlyStartedWindow(std::span<const std::uint8_t> bytes);

}  // namespace zr5
