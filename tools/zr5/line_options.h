#pragma once

#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "model/line_settings.h"

// The line settings options of the commands that talk over a port.
namespace zr5::tool {

// --baud, --parity, --data-bits and --stop-bits; `defaults` says where they default from.
std::vector<OptionSpec> LineOptions(const std::string& defaults);

// The choices of the window's four lists (baud, parity, data bits, stop bits) that the options
// make over `choice`, or a text that names the option at fault.
std::variant<LineSettingsChoice, std::string> ChooseLine(const CommandLine& parser,
                                                         LineSettingsChoice choice);

}  // namespace zr5::tool
