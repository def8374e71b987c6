#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Reading and writing configuration files on disk, shared by the window and the command-line
// tool. Qt Core only, so that the tool runs without a display.
namespace zr5 {

// The reason a write failed, or nothing when it succeeded. The bytes go to a temporary file
// beside `path`, which replaces `path` only once every byte is out, so a failed write leaves
// an existing file exactly as it was.
std::optional<QString> WriteAtomically(const QString& path, const std::vector<std::uint8_t>& bytes);

struct ConfigFileBytes {
    std::vector<std::uint8_t> bytes;  // at most one configuration's worth
    qint64 fileSize = 0;
    std::optional<QString> failure;  // why the file could not be read; then no bytes
};

// The first kConfigFileSize bytes of the file; anything after them is never read, so a huge
// file chosen by mistake costs nothing. Only a regular file is read, without blocking.
ConfigFileBytes ReadConfigFileBytes(const QString& path);

}  // namespace zr5
