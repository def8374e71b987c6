#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "panel_responder.h"

namespace zr5 {

struct PanelOptions {
    PanelBehaviour behaviour;
    std::string recordPath;  // empty: frames are kept in memory only
    std::string keysPath;    // a .zr5 file whose keys standard input presses; empty: none
    bool help = false;
};

// Reads the program's arguments (without the program name). Gives the options, or a message
// that names the argument at fault.
std::variant<PanelOptions, std::string> ParsePanelOptions(const std::vector<std::string>& args);

// What --help prints.
std::string_view PanelUsage();

}  // namespace zr5
