#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Reading and writing configuration files with the C++ library alone, for the window and for the
// programs that also run where there is no Qt. Reasons are the system's texts ("No such file or
// directory").
namespace zr5 {

struct FileBytes {
    std::vector<std::uint8_t> bytes;  // at most what was asked for
    std::uint64_t fileSize = 0;
    std::optional<std::string> failure;  // why the file could not be read; then no bytes
};

// The first kConfigFileSize bytes of the file; anything after them is never read, so a huge
// file chosen by mistake costs nothing. Only a regular file is read, without blocking.
FileBytes ReadConfigFilePrefix(const std::filesystem::path& path);

// The reason a write failed, or nothing when it succeeded. The bytes go to a new hidden file
// beside `path` (".NAME.zr5-saving-N"), which replaces `path` only once every byte is on the
// disk, so a failed write leaves an existing file exactly as it was and no copy behind. The
// replaced file's mode and, where allowed, owner carry over; a folder that cannot be written is
// named in the reason.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               const std::vector<std::uint8_t>& bytes);

}  // namespace zr5
