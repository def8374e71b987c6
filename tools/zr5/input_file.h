#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/config_file_io.h"

// The files a command reads and writes, where "-" names standard input or output, so that the
// tool can stand in a pipe (a file really named "-" is "./-").
namespace zr5::tool {

bool IsStandardStream(const std::string& path);

// Whether two paths name one file: the same path, or two names (links) of one file.
bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other);

// The first `maximum` bytes of the file at `path` or of standard input, and the size of the
// whole. A file is read as the window reads one, never waiting on a FIFO or a device; standard
// input is read to its end.
FileBytes ReadInput(const std::string& path, std::uint64_t maximum);

// Writes `bytes` atomically to the file `output`, or to standard output for "-"; the reason
// when the file could not be written.
std::optional<std::string> WriteOutput(const std::string& output, std::string_view bytes);

}  // namespace zr5::tool
