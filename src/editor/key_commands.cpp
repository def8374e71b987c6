/*
 * Carries out the commands on the current key's record, directly in the editor state.
 * CurrentRecord indexes the table without a check, so each command first returns if there is no
 * current key. The two NeedsQuestion functions change nothing and only tell the caller whether to
 * ask before it calls the command.
 */
#include "editor/key_commands.h"

namespace zr5 {
namespace {

bool HasCurrentKey(const EditorState& state) {
    return IsKeyIndex(state.CurrentKey);
}

KeyRecord& CurrentRecord(EditorState& state) {
    return state.Table[state.CurrentKey];
}

void ClearStoredKey(EditorState& state, KeyRecord& record) {
    // The in-use mark has to be read before the record is zeroed, which wipes it.
    if (IsInUse(record)) {
        state.ModifiedFlag = true;
    }
    ZeroRecord(record);
}

}  // namespace

bool ClearNeedsQuestion(const EditorState& state) {
    return HasCurrentKey(state) && state.FieldsEdited;
}

ClearEffect ClearKey(EditorState& state, bool answeredYes) {
    if (!HasCurrentKey(state)) {
        return ClearEffect::Nothing;
    }
    KeyRecord& record = CurrentRecord(state);
    // With no edited fields there was no question, so answeredYes is not looked at.
    if (!state.FieldsEdited) {
        ClearStoredKey(state, record);
        return ClearEffect::ClearedKey;
    }
    if (!answeredYes) {
        // A No leaves FieldsEdited set, so the next Clear asks again.
        return ClearEffect::KeptKey;
    }
    ClearStoredKey(state, record);
    // Has to follow the zeroing, which would wipe it.
    record[offset::kSendMode] = 1;
    state.FieldsEdited = false;
    return ClearEffect::ClearedKey;
}

void ClearKeyData(EditorState& state) {
    if (!HasCurrentKey(state)) {
        return;
    }
    ZeroRecord(CurrentRecord(state));
    // Set even when the record was not in use, unlike in ClearKey.
    state.ModifiedFlag = true;
}

void StartRename(EditorState& state) {
    if (HasCurrentKey(state)) {
        state.ModifiedFlag = true;
    }
}

void FinishRename(EditorState& state, std::string_view big5Name) {
    if (!HasCurrentKey(state)) {
        return;
    }
    WriteName(CurrentRecord(state), big5Name);
    state.CurrentDataField = 4;
}

void CopyKey(EditorState& state) {
    if (!HasCurrentKey(state)) {
        return;
    }
    state.ModifiedFlag = true;
    state.ClipboardRecord = CurrentRecord(state);
}

bool PasteNeedsQuestion(const EditorState& state) {
    return HasCurrentKey(state) && IsInUse(state.Table[state.CurrentKey]);
}

void PasteKey(EditorState& state) {
    if (!HasCurrentKey(state)) {
        return;
    }
    KeyRecord& record = CurrentRecord(state);
    record = state.ClipboardRecord;
    // The copy brings the source key's index along: key 3 pasted onto key 10 would still say 3.
    // The clipboard keeps its own index, so it can be pasted again elsewhere.
    record[offset::kKeyIndex] = static_cast<std::uint8_t>(state.CurrentKey);
    state.ModifiedFlag = true;
}

}  // namespace zr5
