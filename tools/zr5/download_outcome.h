#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/config_file.h"

namespace zr5::tool {

// One port's download as it ended: what the tool says of it, and all a record of it needs.
struct DownloadOutcome {
    std::string port;    // the name given with --port
    std::string device;  // the device that name opens
    std::string file;    // the path given
    std::int32_t model = 0;
    FileTagBytes tag{};
    std::vector<std::uint8_t> configuration;  // the 13,736 bytes the key blocks were made from
    std::string statusText;  // the editor's last text; empty when the port never opened
    std::string failure;     // what went wrong, for standard error; empty on success
    int exitCode = 0;
    int acknowledged = 0;  // key blocks the panel took
    int total = 0;         // key blocks the download sends
};

}  // namespace zr5::tool
