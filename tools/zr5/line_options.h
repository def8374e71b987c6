#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "command_line.h"
#include "model/key_table.h"
#include "serial/line_settings.h"

// The line settings options of the commands that talk over a port.
namespace zr5::tool {

// The list items chosen by --baud, --parity, --data-bits and --stop-bits, those given.
struct LineOptionValues {
    std::optional<int> baudIndex;
    std::optional<int> parityIndex;
    std::optional<int> dataBitsIndex;
    std::optional<int> stopBitsIndex;
};

// Adds the four options to `command`; `defaults` says where they default from.
void AddLineOptions(CLI::App& command, LineOptionValues& values, const std::string& defaults);

// `choice` of the window's four lists with what the options gave put over it.
LineSettingsChoice ChooseLine(const LineOptionValues& values, LineSettingsChoice choice);

// A key's line settings byte as the four lists show it: a baud index the list lacks stays as it
// is, and a parity code no list item writes is no selection (-1).
LineSettingsChoice StoredLineChoice(std::uint8_t lineSettings);

// "9600 baud, no parity, 8 data bits, 1 stop bit"
std::string SettingsText(const SerialSettings& settings);

}  // namespace zr5::tool
