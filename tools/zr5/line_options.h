#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "model/key_table.h"
#include "serial/line_settings.h"

// The line settings options of the commands that talk over a port.
namespace zr5::tool {

// --baud, --parity, --data-bits and --stop-bits; `defaults` says where they default from.
std::vector<OptionSpec> LineOptions(const std::string& defaults);

// The choices of the window's four lists (baud, parity, data bits, stop bits) that the options
// make over `choice`, or a text that names the option at fault.
std::variant<LineSettingsChoice, std::string> ChooseLine(const CommandLine& parser,
                                                         LineSettingsChoice choice);

// A key's line settings byte as the four lists show it: a baud index the list lacks stays as it
// is, and a parity code no list item writes is no selection (-1).
LineSettingsChoice StoredLineChoice(std::uint8_t lineSettings);

// "9600 baud, no parity, 8 data bits, 1 stop bit"
std::string SettingsText(const SerialSettings& settings);

}  // namespace zr5::tool
