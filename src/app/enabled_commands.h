#pragma once

#include "model/editor_state.h"

// Which of the main window's commands can be chosen. The menus' states change only on the
// occasions below; on any other, each command is left as it was.
namespace zr5 {

enum class CommandOccasion {
    FileOpened,     // a file was chosen and read, whatever its tag
    NewFile,        // "開新檔案" made a new configuration
    PortChosen,     // a port item of the port menu
    PortClosed,     // the port menu's "Close"
    PortLost,       // the port's device went away, or start-up could not open it
    KeyMenuOpened,  // a right click opens the key menu
};

struct EnabledCommands {
    bool Save = true;       // "儲存檔案"
    bool Load = true;       // "載入"
    bool KeyEdit = true;    // the key menu's "清除資料", "Change Buad Rate" and "改變名稱"
    bool CopyPaste = true;  // the key menu's "複製" and "貼上"

    bool operator==(const EnabledCommands&) const = default;
};

// The commands enabled after `occasion`, from the state and whether the port menu has a port
// checked whose device has not gone away (a port that failed to open leaves "Close" checked).
// `shown` is what the menus show now; what the occasion does not decide stays so.
EnabledCommands DecideEnabledCommands(CommandOccasion occasion, const EditorState& state,
                                      bool portChosen, EnabledCommands shown);

}  // namespace zr5
