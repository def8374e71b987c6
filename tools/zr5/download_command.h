#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"

namespace zr5::tool {

extern const std::string kDownloadDetails;
extern const std::string kDownloadExitCodes;

struct DownloadRequest {
    std::vector<std::string> ports;
    std::optional<std::string> log;
};

void AddDownloadOptions(CLI::App& command, DownloadRequest& request);
// zr5 download FILE --port PORT [--port PORT ...] [--log LOG]
int RunDownload(const std::string& path, const DownloadRequest& request);

}  // namespace zr5::tool
