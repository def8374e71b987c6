#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "files/config_file_io.h"

// What differs between systems in reaching a file by its path.
namespace zr5 {

// The first `maximum` bytes of the file at `path`. Never blocks: a FIFO, a device, a socket or a
// directory is refused before anything waits on it, as is a symbolic link to one. The reasons
// are the system's, and "Not a regular file" for what is neither a file nor a directory.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::uint64_t maximum);

// std::fopen for a path in the system's own form, which on Windows is UTF-16.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace zr5
