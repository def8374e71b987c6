/*
 * Checks the key commands on a plain EditorState, with no window involved. Each command works on
 * the record that CurrentKey points to and reports through ModifiedFlag, FieldsEdited or a return
 * value. A table of cases compares the record and both flags after each command, and separate
 * tests cover what depends on order or on special states: repeated clearing, no current key,
 * pasting before copying and finishing a rename. The caller asks the questions: it calls
 * ClearNeedsQuestion or PasteNeedsQuestion first and then acts on the answer.
 */
#include "editor/key_commands.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr5 {
namespace {

constexpr int kKey = 2;

// Record kKey stored with a name and some data, another stored record on the clipboard.
EditorState StateWithStoredKey(bool fieldsEdited) {
    EditorState state;
    ResetAtStartUp(state.Table);
    KeyRecord& record = state.Table[kKey];
    record[offset::kInUse] = 1;
    record[offset::kKeyIndex] = kKey;
    record[offset::kData] = 0x01;
    record[offset::kData + 1] = 0x41;
    WriteName(record, "Lamp");
    // The clipboard starts as a copy of the stored record, then gets another index and name. A
    // paste that forgot to rewrite the index would leave 9 in the record, and a paste that did
    // nothing would leave "Lamp".
    state.ClipboardRecord = record;
    state.ClipboardRecord[offset::kKeyIndex] = 9;
    WriteName(state.ClipboardRecord, "Screen");
    state.CurrentKey = kKey;
    state.FieldsEdited = fieldsEdited;
    return state;
}

KeyRecord Zero() {
    return KeyRecord{};
}

// One row of the table test. The expected record is a function of the state before the command, so
// a row can say "unchanged" or build on the clipboard instead of repeating all the bytes.
struct CommandCase {
    const char* name;
    bool fieldsEdited;
    std::function<void(EditorState&)> command;
    std::function<KeyRecord(const EditorState& before)> expectedRecord;
    bool modifiedFlag;
    bool fieldsEditedAfter;
};

TEST(KeyCommands, RecordAndFlagsAfterEachCommand) {
    const auto unchanged = [](const EditorState& before) { return before.Table[kKey]; };
    // The flag passed to ClearKey is the user's answer and counts only when a question was due.
    // With FieldsEdited true, false means No and keeps the key; with FieldsEdited false, the same
    // value still clears it. Send mode 1 remains only after an answered Yes.
    const CommandCase cases[] = {
        {"clear, question, yes", true, [](EditorState& s) { ClearKey(s, true); },
         [](const EditorState&) {
             KeyRecord record{};
             record[offset::kSendMode] = 1;
             return record;
         },
         true, false},
        {"clear, question, no", true, [](EditorState& s) { ClearKey(s, false); }, unchanged, false,
         true},
        {"clear, no question", false, [](EditorState& s) { ClearKey(s, false); },
         [](const EditorState&) { return Zero(); }, true, false},
        {"clear data", true, ClearKeyData, [](const EditorState&) { return Zero(); }, true, true},
        {"rename", true,
         [](EditorState& s) {
             StartRename(s);
             FinishRename(s, "Door");
         },
         [](const EditorState& before) {
             KeyRecord record = before.Table[kKey];
             WriteName(record, "Door");
             return record;
         },
         true, true},
        {"copy", true, CopyKey, unchanged, true, true},
        {"paste", true, PasteKey,
         [](const EditorState& before) {
             KeyRecord record = before.ClipboardRecord;
             record[offset::kKeyIndex] = kKey;
             return record;
         },
         true, true},
    };
    for (const CommandCase& c : cases) {
        // Built anew for each case, so no command sees the effects of the one before.
        const EditorState before = StateWithStoredKey(c.fieldsEdited);
        EditorState state = before;
        c.command(state);
        EXPECT_EQ(state.Table[kKey], c.expectedRecord(before)) << c.name;
        EXPECT_EQ(state.ModifiedFlag, c.modifiedFlag) << c.name;
        EXPECT_EQ(state.FieldsEdited, c.fieldsEditedAfter) << c.name;
        // Each command may change one record. This catches a write through a wrong index, which
        // the check of kKey alone would miss.
        for (int i = 0; i < kKeyCount; ++i) {
            if (i != kKey) {
                EXPECT_EQ(state.Table[i], before.Table[i]) << c.name << ", record " << i;
            }
        }
    }
}

TEST(KeyCommands, ClearAsksOnlyAfterTypingAndSaysWhatTheWindowDoes) {
    EditorState state = StateWithStoredKey(true);
    EXPECT_TRUE(ClearNeedsQuestion(state));
    // The order matters. A No keeps FieldsEdited, so the question is still due for the next call.
    // The Yes clears the key and the flag, and the third call then clears without a question and
    // sets the send mode back from 1 to 0.
    EXPECT_EQ(ClearKey(state, false), ClearEffect::KeptKey);
    EXPECT_EQ(ClearKey(state, true), ClearEffect::ClearedKey);
    EXPECT_FALSE(ClearNeedsQuestion(state));
    EXPECT_EQ(ClearKey(state, false), ClearEffect::ClearedKey);
    EXPECT_EQ(state.Table[kKey][offset::kSendMode], 0);
}

TEST(KeyCommands, ClearingAKeyNeverStoredLosesNothingSoNothingIsModified) {
    EditorState state;
    ResetAtStartUp(state.Table);
    state.CurrentKey = 5;
    EXPECT_EQ(ClearKey(state, false), ClearEffect::ClearedKey);
    EXPECT_EQ(state.Table[5], Zero());
    EXPECT_FALSE(state.ModifiedFlag);
}

TEST(KeyCommands, WithoutACurrentKeyNothingHappens) {
    EditorState state = StateWithStoredKey(true);
    // -1 stands for no key chosen. It must be tested before it is used as an index, since it would
    // address memory in front of the table.
    state.CurrentKey = -1;
    const EditorState before = state;
    EXPECT_FALSE(ClearNeedsQuestion(state));
    EXPECT_EQ(ClearKey(state, true), ClearEffect::Nothing);
    ClearKeyData(state);
    StartRename(state);
    FinishRename(state, "X");
    CopyKey(state);
    EXPECT_FALSE(PasteNeedsQuestion(state));
    PasteKey(state);
    EXPECT_EQ(state.Table, before.Table);
    EXPECT_EQ(state.ClipboardRecord, before.ClipboardRecord);
    EXPECT_FALSE(state.ModifiedFlag);
    EXPECT_TRUE(state.FieldsEdited);
}

TEST(KeyCommands, CopyOfKey3PastedIntoUnusedKey7) {
    EditorState state = StateWithStoredKey(false);
    state.CurrentKey = 2;
    CopyKey(state);
    state.CurrentKey = 6;
    EXPECT_FALSE(PasteNeedsQuestion(state));
    PasteKey(state);
    // Taken from the source record after the copy, so the paste may differ from it in the key
    // index and nowhere else.
    KeyRecord expected = state.Table[2];
    expected[offset::kKeyIndex] = 6;
    EXPECT_EQ(state.Table[6], expected);
    EXPECT_EQ(ReadName(state.Table[6]), "Lamp");
    // The in-use byte came along with the copy, so key 7 now counts as stored and a second paste
    // over it would ask.
    EXPECT_TRUE(PasteNeedsQuestion(state));

    state.CurrentKey = 7;
    PasteKey(state);  // one copy pastes into several keys
    EXPECT_EQ(state.Table[7][offset::kKeyIndex], 7);
    EXPECT_EQ(ReadName(state.Table[7]), "Lamp");
}

TEST(KeyCommands, PasteBeforeAnyCopyGivesAnUnusedKeyWithItsIndex) {
    EditorState state;
    ResetAtStartUp(state.Table);
    state.CurrentKey = 5;
    PasteKey(state);
    // The clipboard record is all zeros until something is copied. Pasting it therefore leaves the
    // in-use byte at 0, and the index is the single byte that gets a value.
    KeyRecord expected{};
    expected[offset::kKeyIndex] = 5;
    EXPECT_EQ(state.Table[5], expected);
    EXPECT_FALSE(IsInUse(state.Table[5]));
}

TEST(KeyCommands, FinishedRenameWritesToTheCurrentKeyAndMovesTypingToBox4) {
    EditorState state = StateWithStoredKey(false);
    state.CurrentDataField = 30;
    // Two characters of two bytes each. The second bytes, 78 and 5F, are also plain ASCII codes,
    // so the name must be handled as raw bytes and not converted on the way.
    FinishRename(state, "\xA5\x78\xA5\x5F");  // Big5 bytes
    EXPECT_EQ(ReadName(state.Table[kKey]), "\xA5\x78\xA5\x5F");
    // The position before the rename, 30, is not restored; typing resumes at box 4 wherever it
    // was.
    EXPECT_EQ(state.CurrentDataField, 4);
    EXPECT_FALSE(state.ModifiedFlag);  // the rename set it when it started
}

}  // namespace
}  // namespace zr5
