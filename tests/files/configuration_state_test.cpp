/*
 * Checks the functions that change the editor's state as a whole: forgetting an opened file,
 * judging a newly read one, starting a new configuration and switching the display mode. Each test
 * starts from a state that looks used, with a key set, a tag, an advanced flag and unsaved
 * changes, so that whatever a function resets or keeps is visible. For an opened file the order is
 * to forget the old one, fill in what was read, and then judge it.
 */
#include "files/configuration_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/config_file.h"

namespace zr5 {
namespace {

constexpr FileTagBytes k5170Tag{'5', '1', '7', '0'};

// A configuration opened from an advanced file, with a key shown and unsaved changes.
EditorState Opened() {
    EditorState state;
    state.Table[2][offset::kInUse] = 1;
    state.Table[2][offset::kData] = 0x41;
    state.CurrentKey = 2;
    state.ModelNumber = kModel6170;
    state.AdvancedFlag = 1;
    state.FileTag = k5170Tag;
    state.ModifiedFlag = true;
    return state;
}

KeyFields Shown() {
    KeyFields fields;
    fields.KeyNameBoxes[2] = "OK";
    fields.DataBoxes[0] = "41";
    fields.Baud = 8;
    return fields;
}

TEST(ConfigurationState, OpenedFileIsJudgedByItsTagThenItsAdvancedFlag) {
    struct Case {
        FileTagBytes tag;
        std::int32_t advancedFlag;
        OpenedFile opened;
    };
    const Case cases[] = {
        {k5170Tag, 0, OpenedFile::Ordinary},     {k5170Tag, 1, OpenedFile::Advanced},
        {k5170Tag, 2, OpenedFile::Ordinary},     {{'6', '1', '7', '0'}, 1, OpenedFile::WrongTag},
        {{0, 0, 0, 0}, 0, OpenedFile::WrongTag},
    };
    for (const Case& c : cases) {
        EditorState state = Opened();
        ForgetOpenedFile(state);
        EXPECT_FALSE(state.LoadedFlag);
        EXPECT_FALSE(state.TagMatchFlag);
        EXPECT_EQ(state.AdvancedFlag, 0);
        EXPECT_EQ(state.FileTag, (FileTagBytes{}));
        // These assignments stand in for reading a file, which comes between forgetting the old
        // one and the check.
        state.FileTag = c.tag;
        state.AdvancedFlag = c.advancedFlag;
        const KeyTable read = state.Table;

        EXPECT_EQ(CheckOpenedFile(state), c.opened);

        const bool usable = c.opened != OpenedFile::WrongTag;
        EXPECT_EQ(state.LoadedFlag, usable);
        EXPECT_EQ(state.TagMatchFlag, usable);
        EXPECT_EQ(state.FileTag, c.tag);
        if (usable) {
            EXPECT_EQ(state.Table, read);
        } else {
            // A wrong tag wipes the table to 0xFF in each byte, which is not the same as the new
            // KeyTable that a new configuration gets. The refused tag itself stays in the state.
            for (const KeyRecord& record : state.Table.records) {
                EXPECT_TRUE(std::all_of(record.begin(), record.end(),
                                        [](std::uint8_t byte) { return byte == 0xFF; }));
            }
        }
    }
}

TEST(ConfigurationState, NewLeavesNothingOfTheOpenedFile) {
    EditorState state = Opened();
    // Both flags start out false so that the checks below show the function setting them.
    state.LoadedFlag = false;
    state.TagMatchFlag = false;
    KeyFields fields = Shown();
    NewConfiguration(state, fields, kModel5170);
    EXPECT_EQ(state.Table, KeyTable{});
    EXPECT_EQ(state.ModelNumber, kModel5170);
    EXPECT_EQ(state.AdvancedFlag, 0);
    EXPECT_EQ(state.FileTag, (FileTagBytes{}));
    EXPECT_TRUE(state.LoadedFlag);
    EXPECT_TRUE(state.TagMatchFlag);
    EXPECT_FALSE(state.ModifiedFlag);
    // The selected key and the baud choice survive; the texts of the key are cleared.
    EXPECT_EQ(state.CurrentKey, 2);
    EXPECT_EQ(fields.KeyNameBoxes[2], "");
    EXPECT_EQ(fields.DataBoxes[0], "");
    EXPECT_EQ(fields.Baud, 8);
}

TEST(ConfigurationState, ModeSwitchStartsAfreshButKeepsModelAndFile) {
    EditorState state = Opened();
    KeyFields fields = Shown();
    SwitchDisplayMode(state, fields, kKeyNameMode);
    EXPECT_EQ(state.AsciiMode, kKeyNameMode);
    EXPECT_EQ(state.Table, KeyTable{});
    EXPECT_FALSE(state.ModifiedFlag);
    // Unlike a new configuration, a mode switch keeps the model, the advanced flag and the tag
    // while it empties the table and the texts.
    EXPECT_EQ(state.ModelNumber, kModel6170);
    EXPECT_EQ(state.AdvancedFlag, 1);
    EXPECT_EQ(state.FileTag, k5170Tag);
    EXPECT_EQ(fields.DataBoxes[0], "");
    SwitchDisplayMode(state, fields, kHexMode);
    EXPECT_EQ(state.AsciiMode, kHexMode);
}

}  // namespace
}  // namespace zr5
