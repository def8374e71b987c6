#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "files/config_file_io.h"

// What differs between systems in reaching a file by its path.
namespace zr5 {

// The first `maximum` bytes of the file at `path`. Never blocks: a FIFO, a device, a socket or a
// directory is refused before anything waits on it, as is a symbolic link to one. The reasons
// are the system's, and "Not a regular file" for what is neither a file nor a directory.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::uint64_t maximum);

// Why a new file could not be made or filled. When `creating`, nothing was made at its name.
struct NewFileFailure {
    bool creating;
    std::error_code error;
};

// Creates `path`, which must not exist yet, writes `bytes` to it and returns once they are on
// the disk. When `replaced` names a regular file, the new one gets its permissions and, where
// the system lets it, its owner and group, all before the first byte; a copy whose owner could
// not be kept loses the set-user-ID and set-group-ID bits, as a copy made by anyone else would.
std::optional<NewFileFailure> WriteNewFile(const std::filesystem::path& path,
                                           const std::filesystem::path& replaced,
                                           std::span<const std::uint8_t> bytes);

// Makes a rename inside `folder` survive a crash; nothing to do where the system has no such
// step.
std::optional<std::error_code> SyncFolder(const std::filesystem::path& folder);

// std::fopen for a path in the system's own form, which on Windows is UTF-16.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace zr5
