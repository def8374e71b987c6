#pragma once

#include <optional>
#include <string>

#include "command_line.h"
#include "model/line_settings.h"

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

}  // namespace zr5::tool
