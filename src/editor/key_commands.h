#pragma once

#include <string_view>

#include "model/editor_state.h"

// The commands on the current key: the Clear button and the key menu's clear data, rename,
// copy and paste. Each works on whole records of the editor state and keeps ModifiedFlag and
// FieldsEdited as the command requires; the window asks the questions, calls these, and then
// runs ShowKey where a command changed the current record. Without a current key every
// command does nothing.
namespace zr5 {

// Questions use the caption "訊息" and the buttons Yes and No (UTF-8, for the window).
inline constexpr std::string_view kQuestionCaption = "訊息";
inline constexpr std::string_view kSaveChangesQuestion = "是否儲存變更?";
inline constexpr std::string_view kClearDataQuestion = "確定要清除按鍵資料?";
inline constexpr std::string_view kOverwriteQuestion = "目標按鍵已有資料存在，是否覆蓋?";

// The send-mode list item "一次碼".
inline constexpr int kSendModeOnceIndex = 1;

// Clear (Button2Click). After a key press in a data box the window first asks
// kSaveChangesQuestion; a Yes clears the key, nothing is saved.
bool ClearNeedsQuestion(const EditorState& state);

enum class ClearEffect {
    Nothing,     // no current key: the button does nothing
    KeptKey,     // answered No: select kSendModeOnceIndex in ComboBox3
    ClearedKey,  // run ShowKey, then select kSendModeOnceIndex in ComboBox3
};
// answeredYes counts only when ClearNeedsQuestion was true. Clearing a stored key sets
// ModifiedFlag; clearing a key that was never stored loses nothing and leaves it.
ClearEffect ClearKey(EditorState& state, bool answeredYes);

// Clear data (N4Click), after a Yes to kClearDataQuestion: zeroes the record and sets
// ModifiedFlag.
void ClearKeyData(EditorState& state);

// Rename (N12Click) sets ModifiedFlag when it starts; the window makes the name box writable.
void StartRename(EditorState& state);
// Enter in a name box (Edit1KeyDown): the text becomes the name of record CurrentKey, cut to
// 99 bytes at a Big5 character boundary, and CurrentDataField moves to 4; the window focuses
// that data box.
void FinishRename(EditorState& state, std::string_view big5Name);

// Copy (N15Click): sets ModifiedFlag and copies the whole record, in use or not.
void CopyKey(EditorState& state);

// Paste (N16Click). The window asks kOverwriteQuestion first when this is true and stops
// on No.
bool PasteNeedsQuestion(const EditorState& state);
// Copies the clipboard record, name and in-use mark included, gives it the current key's index
// and sets ModifiedFlag.
void PasteKey(EditorState& state);

}  // namespace zr5
