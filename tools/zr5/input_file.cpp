/*
 * Reads a command's input and writes its output, with "-" standing for standard input or standard
 * output and other paths going to the native file functions. Failures come back as text for the
 * caller to print.
 */
#include "input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "files/native_file.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

FileBytes ReadStandardInput(std::uint64_t maximum) {
    FileBytes read;
    char chunk[65536];
    for (;;) {
        // A short read means the end or an error; ferror tells them apart after the loop.
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
        // Bytes past the maximum are counted but not kept. With a maximum of 100000, the first
        // full chunk of 65536 is kept whole, the second gives 34464 bytes and later ones none. The
        // inner minimum keeps the unsigned subtraction from wrapping.
        const std::uint64_t room = maximum - std::min<std::uint64_t>(maximum, read.fileSize);
        read.bytes.insert(read.bytes.end(), chunk, chunk + std::min<std::uint64_t>(room, got));
        read.fileSize += got;
        if (got < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(stdin)) {
        // What was read before the error is dropped.
        return {{}, 0, std::generic_category().message(errno)};
    }
    return read;
}

}  // namespace

bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
    std::error_code error;
    // Equal paths match even if nothing exists there yet; otherwise an error from equivalent, such
    // as a missing file, counts as different.
    return one == other || std::filesystem::equivalent(one, other, error);
}

bool IsStandardStream(const std::string& path) {
    return path == "-";
}

FileBytes ReadInput(const std::string& path, std::uint64_t maximum) {
    return IsStandardStream(path) ? ReadStandardInput(maximum) : ReadRegularFile(path, maximum);
}

std::optional<std::string> WriteOutput(const std::string& output, std::string_view bytes) {
    if (IsStandardStream(output)) {
        PrintOut(bytes);
        return std::nullopt;
    }
    return WriteFileAtomically(output, {bytes.begin(), bytes.end()});
}

}  // namespace zr5::tool
