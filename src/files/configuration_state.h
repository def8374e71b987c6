#pragma once

#include "editor/key_fields.h"
#include "model/editor_state.h"

// What opening a file, New, Convert and the display-mode switch do to the editor state and the
// window's fields. The window adds the dialogs, menus, cover and colours around these.
namespace zr5 {

// Before the open dialog appears the image counts as unusable for the download and the
// configuration as an ordinary one from no file: loaded and tag-match flags clear,
// AdvancedFlag 0, FileTag all zero. A cancelled dialog leaves it so.
void ForgetOpenedFile(EditorState& state);

enum class OpenedFile {
    Ordinary,
    Advanced,  // covered, cannot be saved, but can be downloaded
    WrongTag,  // another product's file, or too short to hold a tag
};

// The tag check that ends opening. A matching tag sets the tag-match and loaded flags; a wrong
// one leaves both clear and fills the image with 0xFF so nothing of it reaches the panel.
OpenedFile CheckOpenedFile(EditorState& state);

// New for `model`: an empty image and empty boxes, ready to save and download, with nothing
// left of an opened file (advanced flag, tag) and no unsaved changes.
void NewConfiguration(EditorState& state, KeyFields& fields, int model);

// Convert: the same keys for another model; the change counts as unsaved.
void ConvertConfiguration(EditorState& state, int model);

// The display-mode switch starts afresh in `asciiMode` (kHexMode or kKeyNameMode): empty image
// and boxes, no unsaved changes. The model, the opened file's flags and tag stay.
void SwitchDisplayMode(EditorState& state, KeyFields& fields, int asciiMode);

}  // namespace zr5
