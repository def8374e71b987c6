#include "app/enabled_commands.h"

#include "editor/key_selection.h"
#include "files/config_file.h"

namespace zr5 {

namespace {

// An image from a file of another product, or one whose opening was called off, must not
// reach the panel.
bool ImageUsable(const EditorState& state) {
    return state.LoadedFlag && state.TagMatchFlag;
}

}  // namespace

EnabledCommands DecideEnabledCommands(CommandOccasion occasion, const EditorState& state,
                                      bool portChosen, EnabledCommands shown) {
    EnabledCommands next = shown;
    switch (occasion) {
        case CommandOccasion::FileOpened:
        case CommandOccasion::NewFile:
            // An advanced file can be downloaded but not saved.
            next.Save = state.TagMatchFlag && !IsAdvanced(state.AdvancedFlag);
            next.Load = ImageUsable(state) && portChosen;
            break;
        case CommandOccasion::PortChosen:
            if (ImageUsable(state)) {
                next.Load = portChosen;
            }
            break;
        case CommandOccasion::PortClosed:
        case CommandOccasion::PortLost:
            next.Load = false;
            break;
        case CommandOccasion::KeyMenuOpened:
            next.KeyEdit = KeyMenuEditItemsEnabled(state);
            next.CopyPaste = true;
            break;
    }
    return next;
}

}  // namespace zr5
