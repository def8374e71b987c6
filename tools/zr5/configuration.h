#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/config_file.h"

// A configuration file read from disk the way the window opens it.
namespace zr5::tool {

struct OpenedConfiguration {
    std::string path;
    ConfigFile file;
    std::uint64_t fileSize = 0;
};

struct OpenResult {
    std::optional<OpenedConfiguration> opened;
    std::string failure;  // the system's reason when the file could not be read
};

OpenResult OpenConfiguration(const std::string& path);

// What a user should know about how the file was read: a short or long file, a tag of another
// product, an advanced configuration. Nothing for an ordinary file of the right size.
std::vector<std::string> ReadingNotes(const OpenedConfiguration& opened);

}  // namespace zr5::tool
