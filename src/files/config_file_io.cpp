#include "files/config_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <system_error>

#include "files/config_file.h"
#include "files/native_file.h"

namespace zr5 {

namespace {

namespace fs = std::filesystem;

std::string LastReason() {
    return std::strerror(errno);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A name beside `path` that nothing has yet.
fs::path FreshNameBeside(const fs::path& path) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
        fs::path candidate = path;
        candidate += ".zr5-" + std::to_string(random() % 1'000'000'000);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error))) {
            return candidate;
        }
    }
}

// Saving through a symbolic link writes the file it names and keeps the link.
fs::path FinalTarget(fs::path path) {
    constexpr int kMostLinks = 40;
    std::error_code error;
    for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(path, error)); ++i) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// A file its user may not write stays as it is, even where the folder would let a new file
// take its place. Opening it to update writes nothing.
std::optional<std::string> RefusedAsReadOnly(const fs::path& target) {
    std::error_code error;
    if (!fs::is_regular_file(fs::status(target, error))) {
        return std::nullopt;
    }
    errno = 0;
    if (const File file{OpenFile(target, "r+b")}; !file) {
        return LastReason();
    }
    return std::nullopt;
}

// Closes the file, reporting the reason when the last bytes could not be written.
std::optional<std::string> Close(File file) {
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0) {
        return LastReason();
    }
    if (std::fclose(file.release()) != 0) {
        return LastReason();
    }
    return std::nullopt;
}

}  // namespace

FileBytes ReadConfigFilePrefix(const fs::path& path) {
    return ReadRegularFile(path, kConfigFileSize);
}

WholeFile ReadWholeFile(const fs::path& path) {
    FileBytes read = ReadRegularFile(path, std::numeric_limits<std::uint64_t>::max());
    if (read.failure) {
        return {{}, std::move(read.failure)};
    }
    return {{read.bytes.begin(), read.bytes.end()}, std::nullopt};
}

std::optional<std::string> WriteFileAtomically(const fs::path& path,
                                               const std::vector<std::uint8_t>& bytes) {
    const fs::path target = FinalTarget(path);
    if (auto refused = RefusedAsReadOnly(target)) {
        return refused;
    }
    const fs::path temporary = FreshNameBeside(target);
    errno = 0;
    File file(OpenFile(temporary, "wb"));
    if (!file) {
        return LastReason();
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    std::optional<std::string> failure = written ? Close(std::move(file)) : LastReason();
    std::error_code error;
    if (!failure) {
        // The new file keeps the permissions of the one it replaces.
        const fs::file_status existing = fs::status(target, error);
        if (!error && fs::exists(existing)) {
            fs::permissions(temporary, existing.permissions(), error);
        }
        fs::rename(temporary, target, error);
        if (error) {
            failure = error.message();
        }
    }
    if (failure) {
        file.reset();
        fs::remove(temporary, error);
    }
    return failure;
}

}  // namespace zr5
