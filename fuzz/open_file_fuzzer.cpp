// Any bytes opened as a configuration file, the whole way the window takes them: read into the
// editor state, tag check, every key shown and stored in both display modes, and every block
// the download would send.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "download/download_frames.h"
#include "editor/byte_text.h"
#include "editor/key_fields.h"
#include "files/config_file.h"
#include "files/configuration_state.h"
#include "fuzz_check.h"
#include "model/editor_state.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// After the image and the settings come the advanced flag and the tag, four bytes each, and then
// the model number.
constexpr std::size_t kAdvancedFlagOffset = zr5::kImageSize + zr5::kSettingsRecordSize;
constexpr std::size_t kTagOffset = kAdvancedFlagOffset + 4;
constexpr std::size_t kModelOffset = kTagOffset + 4;

// Reads the lowest byte first, so 01 00 00 00 is 1. The caller must make sure that four bytes lie
// at `at`. The bits are gathered unsigned, so that the top byte can be shifted into the sign bit.
std::int32_t Int32At(Bytes bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// Reading fills the file's fields laid end to end up to where the bytes stop, and nothing else.
void CheckPrefixIsRead(Bytes bytes) {
    // Every field starts with a known pattern, so that a byte the reading should have left alone
    // shows up when it changes.
    zr5::ConfigFile before;
    for (std::size_t i = 0; i < before.Image.size(); ++i) {
        before.Image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    before.Settings = {1, -2, 3, -4, 5, -6, 7};
    before.AdvancedFlag = 0x11223344;
    before.FileTag = {9, 8, 7, 6};
    before.ModelNumber = -5170;
    // Decoding writes over a copy, and the untouched original stays as the measure for the tail.
    zr5::ConfigFile after = before;
    zr5::DecodeConfigFile(bytes, after);

    // Encoding both lays the fields end to end, so one offset means the same place in the input,
    // the old file and the new one.
    const std::vector<std::uint8_t> was = zr5::EncodeConfigFile(before);
    const std::vector<std::uint8_t> is = zr5::EncodeConfigFile(after);
    // Input past the size of a configuration file is ignored, and shorter input stops the
    // comparison where it ends, even in the middle of a field.
    const std::size_t read = std::min(bytes.size(), zr5::kConfigFileSize);
    FUZZ_REQUIRE(is.size() == zr5::kConfigFileSize);
    FUZZ_REQUIRE(std::equal(bytes.begin(), bytes.begin() + read, is.begin()));
    FUZZ_REQUIRE(std::equal(was.begin() + read, was.end(), is.begin() + read));
}

// -1 passes as no choice: a list of 9 items allows -1 to 8.
bool ListIndexFits(int index, int items) {
    return index >= -1 && index < items;
}

zr5::OpenedFile ExpectedKind(Bytes bytes) {
    const std::uint8_t tag[4] = {'5', '1', '7', '0'};
    // The tag must be there whole. As the flag lies before the tag, this length check also covers
    // the read of the flag below.
    if (bytes.size() < kTagOffset + 4 || !std::equal(tag, tag + 4, bytes.begin() + kTagOffset)) {
        return zr5::OpenedFile::WrongTag;
    }
    // Only a flag of exactly 1 is Advanced; 0, 2 or -1 are all Ordinary.
    return Int32At(bytes, kAdvancedFlagOffset) == 1 ? zr5::OpenedFile::Advanced
                                                    : zr5::OpenedFile::Ordinary;
}

void CheckOpened(Bytes bytes, const zr5::EditorState& state, const zr5::KeyFields& fields,
                 zr5::OpenedFile kind) {
    FUZZ_REQUIRE(kind == ExpectedKind(bytes));
    // The list choices must fit whatever the tag says, so they are checked before the wrong-tag
    // case returns.
    FUZZ_REQUIRE(ListIndexFits(fields.Baud, 9) && ListIndexFits(fields.Parity, 3) &&
                 ListIndexFits(fields.DataBits, 2) && ListIndexFits(fields.StopBits, 2));
    const zr5::KeyImage image = state.Table.image();
    if (kind == zr5::OpenedFile::WrongTag) {
        FUZZ_REQUIRE(!state.LoadedFlag && !state.TagMatchFlag);
        // A wrong tag must leave a blank table, even when the input held a full image.
        FUZZ_REQUIRE(std::all_of(image.begin(), image.end(), [](auto b) { return b == 0xFF; }));
        return;
    }
    FUZZ_REQUIRE(state.LoadedFlag && state.TagMatchFlag);
    // A matching tag means that the input reaches past the image, so this comparison stays inside
    // it.
    FUZZ_REQUIRE(std::equal(image.begin(), image.end(), bytes.begin()));
    // A file may stop after its tag and still open, so the model number is compared only when the
    // input is complete.
    if (bytes.size() >= zr5::kConfigFileSize) {
        FUZZ_REQUIRE(state.ModelNumber == Int32At(bytes, kModelOffset));
    }
}

// The text a count box shows for its stored byte, and so the count that storing checks.
bool CountTooLarge(std::uint8_t countByte, int limit, int asciiMode) {
    // In hex mode 0xFF shows as an empty box; in key-name mode it goes through the name text like
    // any other byte.
    const std::string text = asciiMode == zr5::kKeyNameMode ? zr5::ByteToKeyNameText(countByte)
                             : countByte == 0xFF            ? std::string()
                                                            : zr5::ByteToHexText(countByte);
    // The limit is held against the count read back from the shown text, not against the stored
    // byte. Empty text never exceeds it.
    return !text.empty() && zr5::CountFromText(text) > limit;
}

zr5::StoreStatus ExpectedStatus(const zr5::KeyRecord& record, int asciiMode) {
    if (!zr5::IsInUse(record)) {
        return zr5::StoreStatus::Stored;  // an unused key shows no bytes, so no count
    }
    // One status for each byte group, in the order of kByteGroups; the two must stay in step,
    // since the group's index picks the status.
    const zr5::StoreStatus failures[] = {zr5::StoreStatus::TxCountTooLarge,
                                         zr5::StoreStatus::Rx1CountTooLarge,
                                         zr5::StoreStatus::Rx2CountTooLarge};
    for (std::size_t g = 0; g < zr5::kByteGroups.size(); ++g) {
        const zr5::ByteGroup& group = zr5::kByteGroups[g];
        if (CountTooLarge(record[zr5::offset::kData + group.countBox], group.limit, asciiMode)) {
            // The first group over its limit decides, so a key with both TX and RX 1 too large
            // reports TX.
            return failures[g];
        }
    }
    return zr5::StoreStatus::Stored;
}

bool IsSendModeCode(std::uint8_t code) {
    return zr5::SendModeIndexFromCode(code) >= 0;
}

// Showing a key and storing what it shows gives back the key's data bytes and settings.
void CheckStoredKey(const zr5::KeyRecord& was, const zr5::KeyRecord& is, int key, int asciiMode) {
    using namespace zr5::offset;
    // Storing marks the key as used and names it "OK", even when it was unused before.
    FUZZ_REQUIRE(is[kInUse] == 1 && is[kKeyIndex] == key && is[kEndMark] == 0xFF);
    FUZZ_REQUIRE(zr5::ReadName(is) == "OK");
    const bool used = zr5::IsInUse(was);
    for (int j = 0; j < zr5::kDataCount; ++j) {
        // An unused key shows empty boxes, and these are stored as 0xFF whatever its old data
        // bytes were.
        FUZZ_REQUIRE(is[kData + j] == (used ? was[kData + j] : 0xFF));
    }
    // Actions 0 to 8 survive; 9 and above match no choice and come back as 0xFF.
    FUZZ_REQUIRE(is[kRelayAction] == (was[kRelayAction] < 9 ? was[kRelayAction] : 0xFF));
    FUZZ_REQUIRE(is[kSendMode] == (IsSendModeCode(was[kSendMode]) ? was[kSendMode] : 0xFF));
    // An option outside 1 to 5 falls back to 0, not to 0xFF as the other settings do.
    const std::uint8_t option = was[kOption] >= 1 && was[kOption] <= 5 ? was[kOption] : 0;
    FUZZ_REQUIRE(is[kOption] == option);
    // The read value is kept only with options 4 and 5; with the others it is lost to 0xFF.
    FUZZ_REQUIRE(is[kReadValue] == (option == 4 || option == 5 ? was[kReadValue] : 0xFF));
    // Key-name mode blanks the key's own three relay values; their copies are checked by
    // CheckShowAndStore.
    if (asciiMode == zr5::kKeyNameMode) {
        FUZZ_REQUIRE(is[kRelayValue1] == 0xFF && is[kRelayValue2] == 0xFF &&
                     is[kRelayValue3] == 0xFF);
    }
}

void CheckShowAndStore(const zr5::KeyTable& table, const zr5::KeyFields& fields, int key,
                       int asciiMode) {
    const zr5::KeyFields shown = zr5::ShowKey(table, key, asciiMode, fields);
    const zr5::KeyRecord& record = table[key];
    for (int i = 0; i < zr5::kKeyCount - 1; ++i) {
        FUZZ_REQUIRE(shown.KeyNameBoxes[i] ==
                     (zr5::IsInUse(table[i]) ? zr5::ReadName(table[i]) : std::string()));
    }
    // Showing fills all name boxes but the last, which must keep the text it came with.
    FUZZ_REQUIRE(shown.KeyNameBoxes[zr5::kKeyCount - 1] == fields.KeyNameBoxes[zr5::kKeyCount - 1]);
    if (!zr5::IsInUse(record)) {
        FUZZ_REQUIRE(std::all_of(shown.DataBoxes.begin(), shown.DataBoxes.end(),
                                 [](const std::string& text) { return text.empty(); }));
    }

    const zr5::StoreResult stored = zr5::StoreKey(table, key, asciiMode, shown);
    FUZZ_REQUIRE(stored.status == ExpectedStatus(record, asciiMode));
    if (!stored.Stored()) {
        // A refused store must change nothing, in this key or in the others.
        FUZZ_REQUIRE(stored.table == table);
        return;
    }
    CheckStoredKey(record, stored.table[key], key, asciiMode);
    // The relay values the key showed go into every record; nothing else of another record
    // changes.
    using namespace zr5::offset;
    // The expected values come from the copies in the record as it was before storing, because the
    // first set may be blanked in key-name mode.
    const std::uint8_t relay1 = record[kRelayValue1Copy];
    const std::uint8_t relay2 = record[kRelayValue2Copy];
    const std::uint8_t relay3 = record[kRelayValue3Copy];
    for (int i = 0; i < zr5::kKeyCount; ++i) {
        const zr5::KeyRecord& is = stored.table[i];
        FUZZ_REQUIRE(is[kRelayValue1Copy] == relay1 && is[kRelayValue2Copy] == relay2 &&
                     is[kRelayValue3Copy] == relay3);
        if (i == key) {
            // Only hex mode writes the values to both places in the stored key; CheckStoredKey has
            // covered the other mode.
            if (asciiMode == zr5::kHexMode) {
                FUZZ_REQUIRE(is[kRelayValue1] == relay1 && is[kRelayValue2] == relay2 &&
                             is[kRelayValue3] == relay3);
            }
            continue;
        }
        // Another record takes the relay values in both places, in either mode and even when it is
        // unused.
        zr5::KeyRecord expected = table[i];
        expected[kRelayValue1] = expected[kRelayValue1Copy] = relay1;
        expected[kRelayValue2] = expected[kRelayValue2Copy] = relay2;
        expected[kRelayValue3] = expected[kRelayValue3Copy] = relay3;
        FUZZ_REQUIRE(is == expected);
    }
}

void CheckBlocks(const zr5::EditorState& state, const zr5::KeyFields& fields) {
    // Without the advanced flag the last key, 63, gets no block.
    const int total = zr5::KeyBlockCount(state.AdvancedFlag);
    FUZZ_REQUIRE(total == (state.AdvancedFlag == 1 ? 64 : 63));
    for (int i = 0; i < total; ++i) {
        const zr5::KeyRecord& record = state.Table[i];
        const zr5::Frame block = zr5::BuildKeyBlock(
            record, i, zr5::DecimalTextToByte(fields.RelayValue1),
            zr5::DecimalTextToByte(fields.RelayValue2), zr5::DecimalTextToByte(fields.RelayValue3));
        FUZZ_REQUIRE(std::equal(zr5::kFrameHeader.begin(), zr5::kFrameHeader.end(), block.begin()));
        FUZZ_REQUIRE(block[5] == 0xF4);
        if (zr5::IsInUse(record)) {
            // Record bytes 2 to 111 land in block bytes 6 to 115, so a used key sends its own
            // relay bytes and the boxes do not matter.
            FUZZ_REQUIRE(std::equal(record.begin() + 2, record.begin() + 112, block.begin() + 6));
            continue;
        }
        // An unused key sends its number, then 0xFF up to byte 111, the three relay boxes in 112
        // to 114 and a closing 0xFF.
        FUZZ_REQUIRE(block[6] == i && block[115] == 0xFF);
        FUZZ_REQUIRE(std::all_of(block.begin() + 7, block.begin() + 112,
                                 [](std::uint8_t b) { return b == 0xFF; }));
        FUZZ_REQUIRE(block[112] == zr5::DecimalTextToByte(fields.RelayValue1) &&
                     block[113] == zr5::DecimalTextToByte(fields.RelayValue2) &&
                     block[114] == zr5::DecimalTextToByte(fields.RelayValue3));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, size);
    CheckPrefixIsRead(bytes);

    // The window after start-up, with a name left in the box that showing never fills.
    zr5::EditorState state;
    zr5::ResetAtStartUp(state.Table);
    zr5::KeyFields fields;
    fields.KeyNameBoxes[zr5::kKeyCount - 1] = "63";
    // One number too large for a byte and one text that is no number, so that the relay boxes do
    // not start with plain values only.
    fields.RelayValue1 = "300";
    fields.RelayValue3 = "x";
    zr5::ForgetOpenedFile(state);
    zr5::ReadConfigFileIntoState(bytes, state, fields);
    // The check sees only the state, so the file must be read into it first; and as a wrong tag
    // blanks the table, the check must come before any key is shown.
    const zr5::OpenedFile kind = zr5::CheckOpenedFile(state);
    CheckOpened(bytes, state, fields, kind);

    // Each pass starts from the same opened table: storing returns a new table and leaves the
    // state alone.
    for (int key = 0; key < zr5::kKeyCount; ++key) {
        CheckShowAndStore(state.Table, fields, key, zr5::kHexMode);
        CheckShowAndStore(state.Table, fields, key, zr5::kKeyNameMode);
    }
    CheckBlocks(state, fields);
    return 0;
}
