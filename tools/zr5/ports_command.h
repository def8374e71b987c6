#pragma once

#include <string>

#include "command_line.h"

namespace zr5::tool {

extern const std::string kPortsDetails;

// zr5 ports
int RunPorts(const CommandLine& parser);

}  // namespace zr5::tool
