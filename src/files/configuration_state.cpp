/*
 * Moves the shared EditorState between configurations without touching a widget; callers write the
 * changed KeyFields back to the window themselves. Opening takes two calls: ForgetOpenedFile
 * first, then CheckOpenedFile once the file has been read into the state, since it judges the tag
 * and advanced flag found there.
 */
#include "files/configuration_state.h"

#include "files/config_file.h"

namespace zr5 {

void ForgetOpenedFile(EditorState& state) {
    state.LoadedFlag = false;
    state.TagMatchFlag = false;
    state.AdvancedFlag = 0;
    state.FileTag = {};
}

OpenedFile CheckOpenedFile(EditorState& state) {
    const bool matches = TagMatchesIdentity(state.FileTag, state.IdentityString);
    state.TagMatchFlag = matches;
    state.LoadedFlag = matches;
    if (!matches) {
        // Only the key records are blanked; the model number, tag and advanced flag keep what was
        // read.
        for (KeyRecord& record : state.Table.records) {
            record.fill(kEmptyByte);
        }
        return OpenedFile::WrongTag;
    }
    // Reached only with a matching tag, so an advanced file with a wrong tag reports WrongTag.
    return IsAdvanced(state.AdvancedFlag) ? OpenedFile::Advanced : OpenedFile::Ordinary;
}

void NewConfiguration(EditorState& state, KeyFields& fields, int model) {
    // Set without a comparison, as a new configuration has no file tag to check.
    state.LoadedFlag = true;
    state.TagMatchFlag = true;
    state.ModelNumber = model;
    state.AdvancedFlag = 0;
    state.FileTag = {};
    ResetAllFields(state.Table, fields);
    state.ModifiedFlag = false;
}

void ConvertConfiguration(EditorState& state, int model) {
    // The key records stay as they are; only the model number changes.
    state.ModelNumber = model;
    state.ModifiedFlag = true;
}

void SwitchDisplayMode(EditorState& state, KeyFields& fields, int asciiMode) {
    ResetAllFields(state.Table, fields);
    state.ModifiedFlag = false;
    state.AsciiMode = asciiMode;
}

}  // namespace zr5
