/*
 * Checks how a configuration is laid out as bytes, how it is read back, and how it moves between
 * those bytes, the editor's state and the window's fields. The encoding tests use two contrasting
 * samples: one is encoded and then decoded over the other, so a byte the input does not reach
 * still shows the target's value. The later tests cover which tag is saved, which list indexes are
 * accepted and what a file that ends early leaves in place. The helpers build new values on each
 * call, so no test depends on another.
 */
#include "files/config_file.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr5 {
namespace {

constexpr FileTagBytes k5170Tag{'5', '1', '7', '0'};

// A file whose every field differs from Targets(), so a test sees where each byte came from.
ConfigFile Saved() {
    ConfigFile file;
    // Because 7 is odd, the pattern repeats only after 256 bytes, so an image shifted by a few
    // bytes does not compare equal. Byte 214, for instance, is 1498 mod 256 = 218.
    for (std::size_t i = 0; i < file.Image.size(); ++i) {
        file.Image[i] = static_cast<std::uint8_t>(i * 7);
    }
    // 300 needs two bytes and -1 fills all four, which shows byte order and sign; 255 beside -1
    // tells a low byte of 0xFF from a negative number.
    file.Settings = {8, 1, 2, 0, 300, -1, 255};
    file.AdvancedFlag = 1;
    file.FileTag = k5170Tag;
    file.ModelNumber = kModel6170;
    return file;
}

ConfigFile Targets() {
    ConfigFile file;
    file.Image.fill(0xEE);
    file.Settings = {5, 0, 0, 1, 10, 20, 30};
    file.AdvancedFlag = 0;
    // Four different bytes let a partly overwritten number be recognised byte by byte.
    file.ModelNumber = 0x12345678;
    return file;
}

std::uint8_t Byte(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // at() throws on an index past the end, so an encoding that is too short fails the test
    // instead of being read out of bounds.
    return bytes.at(at);
}

// The offsets add up: 64 records of 214 bytes end at 13696, seven settings of 4 bytes at 13724,
// the flag at 13728, the tag at 13732 and the model number at 13736.
TEST(ConfigFile, LayoutIsImageSettingsFlagTagModelLittleEndian) {
    const std::vector<std::uint8_t> bytes = EncodeConfigFile(Saved());
    // This must stop the test on failure, because the iterators below would run past the end of a
    // shorter vector.
    ASSERT_EQ(bytes.size(), 13736u);
    EXPECT_EQ(Byte(bytes, 214), static_cast<std::uint8_t>(214 * 7));
    EXPECT_EQ(Byte(bytes, 13695), static_cast<std::uint8_t>(13695 * 7));
    const std::vector<std::uint8_t> settings(bytes.begin() + 13696, bytes.begin() + 13724);
    const std::vector<std::uint8_t> expectedSettings{
        8,    0,    0,    0,     // baud index
        1,    0,    0,    0,     // data bits index
        2,    0,    0,    0,     // parity index
        0,    0,    0,    0,     // stop bits index
        0x2C, 0x01, 0,    0,     // 300
        0xFF, 0xFF, 0xFF, 0xFF,  // -1
        0xFF, 0,    0,    0,
    };
    EXPECT_EQ(settings, expectedSettings);
    EXPECT_EQ(Byte(bytes, 13724), 1);
    EXPECT_EQ(Byte(bytes, 13727), 0);
    EXPECT_EQ(std::string(bytes.begin() + 13728, bytes.begin() + 13732), "5170");
    EXPECT_EQ(Byte(bytes, 13732), 0x1A);  // 6170 = 0x181A
    EXPECT_EQ(Byte(bytes, 13733), 0x18);
    EXPECT_EQ(Byte(bytes, 13735), 0);
}

TEST(ConfigFile, RoundTrip) {
    // Decoding starts from the other sample, so a field that the decoder skipped would keep a
    // wrong value.
    ConfigFile read = Targets();
    DecodeConfigFile(EncodeConfigFile(Saved()), read);
    EXPECT_EQ(read, Saved());
}

struct ShortFileCase {
    const char* name;
    std::size_t size;
    std::function<void(ConfigFile&)> fromFile;  // applied to Targets()
};

TEST(ConfigFile, ShortFilesFillOnlyWhatTheyHold) {
    const ShortFileCase cases[] = {
        {"longer than a file", 20000, [](ConfigFile& f) { f = Saved(); }},
        {"whole file", 13736, [](ConfigFile& f) { f = Saved(); }},
        {"no model number", 13732,
         [](ConfigFile& f) {
             // Assigning Saved() replaces the whole struct, so the target's model number is set
             // aside and put back: 13732 bytes end just where that number begins.
             const std::int32_t model = f.ModelNumber;
             f = Saved();
             f.ModelNumber = model;
         }},
        {"half a model number", 13734,
         [](ConfigFile& f) {
             f = Saved();
             // The target's 0x12345678 lies in the file as 78 56 34 12. The two bytes present, 1A
             // 18, replace the first two, and 1A 18 34 12 reads as 0x1234181A.
             f.ModelNumber = 0x1234181A;
         }},
        {"image and two bytes of settings", 13698,
         [](ConfigFile& f) {
             f.Image = Saved().Image;
             f.Settings.BaudIndex = 0x0008;  // low bytes 08 00 over 05 00 00 00
         }},
        {"image only", 13696, [](ConfigFile& f) { f.Image = Saved().Image; }},
        {"100 bytes", 100,
         [](ConfigFile& f) { std::copy_n(Saved().Image.begin(), 100, f.Image.begin()); }},
        {"empty", 0, [](ConfigFile&) {}},
    };
    std::vector<std::uint8_t> bytes = EncodeConfigFile(Saved());
    // The filler must not reach any field in the longest case, and it makes the buffer long enough
    // for each first() below, which requires a count no larger than the span.
    bytes.resize(20000, 0x5A);
    for (const ShortFileCase& c : cases) {
        ConfigFile read = Targets();
        DecodeConfigFile(std::span(bytes).first(c.size), read);
        ConfigFile expected = Targets();
        c.fromFile(expected);
        EXPECT_EQ(read, expected) << c.name;
    }
}

TEST(ConfigFile, SavedTagIsTheOpenedOneOrTheIdentitysTag) {
    const std::pair<FileTagBytes, FileTagBytes> cases[] = {
        {{0, 0, 0, 0}, k5170Tag},
        {k5170Tag, k5170Tag},
        {{'6', '1', '7', '0'}, {'6', '1', '7', '0'}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    // A tag counts as absent when all four bytes are zero, and then the identity's 5170 is saved.
    // One nonzero byte is enough to keep it, as {0, 0, 0, 1} shows.
    for (const auto& [fileTag, saved] : cases) {
        EXPECT_EQ(FileTagToSave(fileTag, kIdentityString), saved);
    }
}

TEST(ConfigFile, TagMustEqualCharacters7To10OfTheIdentity) {
    EXPECT_TRUE(TagMatchesIdentity(k5170Tag, "QTN R-5170"));
    EXPECT_FALSE(TagMatchesIdentity({'5', '1', '7', '1'}, "QTN R-5170"));
    EXPECT_FALSE(TagMatchesIdentity({'0', '7', '1', '5'}, "QTN R-5170"));
    EXPECT_FALSE(TagMatchesIdentity({0, 0, 0, 0}, "QTN R-5170"));
    EXPECT_TRUE(TagMatchesIdentity({'6', '1', '7', '0'}, "QTN R-6170"));
    // An identity that ends early leaves zero bytes in the tag: here only characters 7 and 8
    // exist.
    EXPECT_EQ(IdentityTag("QTN R-51"), (FileTagBytes{'5', '1', 0, 0}));
}

TEST(ConfigFile, OnlyFlagOneIsAdvanced) {
    EXPECT_TRUE(IsAdvanced(1));
    EXPECT_FALSE(IsAdvanced(0));
    EXPECT_FALSE(IsAdvanced(2));
    EXPECT_FALSE(IsAdvanced(-1));
}

TEST(ConfigFile, NewConfigurationIsSavedWithTag5170AndTheWindowsSettings) {
    EditorState state;
    state.ModelNumber = kModel6170;
    state.Table[3][offset::kInUse] = 1;
    KeyFields fields;
    fields.Baud = 7;
    // The record stores data bits before parity, so the two get different values here; swapping
    // them would give 7, 2, 1 instead of 7, 1, 2.
    fields.Parity = 2;
    fields.DataBits = 1;
    fields.StopBits = -1;
    fields.RelayValue1 = "300";
    fields.RelayValue2 = "";
    // Text that is not a number is saved as 255, while 300 is kept whole although it does not fit
    // in a byte.
    fields.RelayValue3 = "abc";
    const ConfigFile file = ConfigFileToSave(state, fields);
    EXPECT_EQ(file.FileTag, k5170Tag);
    EXPECT_EQ(file.Settings, (SettingsRecord{7, 1, 2, -1, 300, 255, 255}));
    EXPECT_EQ(file.Image, state.Table.image());
    EXPECT_EQ(file.ModelNumber, kModel6170);
    EXPECT_EQ(file.AdvancedFlag, 0);
}

TEST(ConfigFile, OpeningRestoresStateAndListsButNotTheRelayTexts) {
    EditorState saved;
    saved.Table[3][offset::kInUse] = 1;
    saved.Table[63][213] = 0x42;
    // Neither this flag nor the tag below would be accepted as advanced or matching, yet both must
    // come back unchanged: reading restores them and leaves the judging to other functions.
    saved.AdvancedFlag = 2;
    saved.FileTag = {'6', '1', '7', '0'};
    saved.ModelNumber = kModel6170;
    KeyFields savedFields;
    savedFields.Baud = 8;
    savedFields.Parity = 1;
    savedFields.DataBits = 1;
    savedFields.StopBits = 0;
    savedFields.RelayValue1 = "7";
    const std::vector<std::uint8_t> bytes = EncodeConfigFile(ConfigFileToSave(saved, savedFields));

    EditorState opened;
    opened.ModelNumber = kModel5170;
    KeyFields fields;
    // The file holds 7 for this relay, so a 9 that survives shows that reading left the text
    // alone.
    fields.RelayValue1 = "9";
    ReadConfigFileIntoState(bytes, opened, fields);
    EXPECT_EQ(opened.Table, saved.Table);
    EXPECT_EQ(opened.AdvancedFlag, 2);
    EXPECT_FALSE(IsAdvanced(opened.AdvancedFlag));
    EXPECT_EQ(opened.FileTag, saved.FileTag);
    EXPECT_FALSE(TagMatchesIdentity(opened.FileTag, opened.IdentityString));
    EXPECT_EQ(opened.ModelNumber, kModel6170);
    EXPECT_EQ(fields.Baud, 8);
    EXPECT_EQ(fields.Parity, 1);
    EXPECT_EQ(fields.DataBits, 1);
    EXPECT_EQ(fields.StopBits, 0);
    EXPECT_EQ(fields.RelayValue1, "9");

    EditorState shortRead;
    shortRead.ModelNumber = kModel5170;
    KeyFields shortFields;
    // 13732 bytes include the tag but stop before the model number, so the model set beforehand
    // stays.
    ReadConfigFileIntoState(std::span(bytes).first(13732), shortRead, shortFields);
    EXPECT_EQ(shortRead.ModelNumber, kModel5170);
    EXPECT_EQ(shortRead.FileTag, saved.FileTag);
}

// Where a file ends early, the rest is what a newly started window holds: in each record bytes
// 2 to 108 are 0xFF and the others 0, with no advanced flag, tag or model.
TEST(ConfigFile, ANewlyStartedWindowOpensAFileOverItsStartUpRecords) {
    // 300 bytes cover record 0 and the first 86 bytes of record 1, since 214 + 86 = 300.
    const ConfigFile opened = OpenInNewlyStartedWindow(std::vector<std::uint8_t>(300, 0x11));
    EXPECT_EQ(opened.Image[299], 0x11);
    EXPECT_EQ(opened.Image[300], 0xFF);        // record 1, byte 86
    EXPECT_EQ(opened.Image[214 + 108], 0xFF);  // record 1, byte 108
    EXPECT_EQ(opened.Image[214 + 109], 0x00);
    // Record 63 starts at 13695 - 213 = 13482, which is 63 * 214.
    EXPECT_EQ(opened.Image[13695 - 213 + 1], 0x00);  // record 63, byte 1
    EXPECT_EQ(opened.Image[13695 - 213 + 2], 0xFF);
    EXPECT_EQ(opened.AdvancedFlag, 0);
    EXPECT_EQ(opened.FileTag, FileTagBytes{});
    EXPECT_EQ(opened.ModelNumber, 0);

    std::vector<std::uint8_t> longer = EncodeConfigFile(Saved());
    longer.resize(20000, 0x5A);
    EXPECT_EQ(OpenInNewlyStartedWindow(longer), Saved());
}

TEST(ConfigFile, ListIndexesOutsideTheListsLeaveNoSelection) {
    KeyFields fields;
    // Baud, data bits and parity are each one past their last entry, and stop bits is below the
    // first. The second call uses the last entry of each list, which must still be accepted.
    ApplySettingsToLists({9, 2, 3, -1, 0, 0, 0}, fields);
    EXPECT_EQ(fields.Baud, -1);
    EXPECT_EQ(fields.DataBits, -1);
    EXPECT_EQ(fields.Parity, -1);
    EXPECT_EQ(fields.StopBits, -1);
    ApplySettingsToLists({8, 1, 2, 1, 0, 0, 0}, fields);
    EXPECT_EQ(fields.Baud, 8);
    EXPECT_EQ(fields.DataBits, 1);
    EXPECT_EQ(fields.Parity, 2);
    EXPECT_EQ(fields.StopBits, 1);
}

}  // namespace
}  // namespace zr5
