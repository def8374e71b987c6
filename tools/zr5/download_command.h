#pragma once

#include <string>

#include "command_line.h"

namespace zr5::tool {

extern const std::string kDownloadDetails;
extern const std::string kDownloadExitCodes;

// zr5 download FILE --port PORT [--port PORT ...] [--log FILE]
int RunDownload(const CommandLine& parser);

}  // namespace zr5::tool
