#pragma once

#include "editor/key_fields.h"
#include "model/editor_state.h"
#include "widgets/main_window_ui.h"

// The one table between the editable fields' roles and the main window's designer-named
// widgets: the key editor, the file commands and the other controllers move a key's fields
// through these alone.
namespace zr5 {

KeyFields ReadKeyFields(const MainWindowUi& ui);
void WriteKeyFields(MainWindowUi& ui, const KeyFields& fields);

// Shows the current key of `state` in the widgets.
void ShowKey(const EditorState& state, MainWindowUi& ui);

}  // namespace zr5
