#pragma once

#include <string>

#include "command_line.h"
#include "configuration.h"
#include "line_options.h"

// zr5 monitor: the response monitor without a window.
namespace zr5::tool {

extern const char* const kMonitorDetails;
extern const char* const kMonitorExitCodes;

struct MonitorRequest {
    std::string port;
    LineOptionValues line;
};

void AddMonitorOptions(CLI::App& command, MonitorRequest& request);
int RunMonitor(const OpenedConfiguration& opened, const MonitorRequest& request);

}  // namespace zr5::tool
