#pragma once

#include <vector>

#include "command_line.h"
#include "configuration.h"

// zr5 monitor: the response monitor without a window.
namespace zr5::tool {

extern const char* const kMonitorDetails;
extern const char* const kMonitorExitCodes;
std::vector<OptionSpec> MonitorOptions();
int RunMonitor(const OpenedConfiguration& opened, const CommandLine& parser);

}  // namespace zr5::tool
