#include "files/config_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// A hidden name beside `path` that says whose save it is; WriteNewFile refuses one that exists.
fs::path TemporaryNameBeside(const fs::path& path) {
    static thread_local std::mt19937_64 random(std::random_device{}());
    fs::path name(".");
    name += path.filename();
    name += ".zr5-saving-" + std::to_string(random() % 1'000'000'000);
    return path.parent_path() / name;
}

std::string Utf8Text(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// A save that cannot make its file says which folder is to blame.
std::string CreateFailure(const fs::path& folder, const std::error_code& error) {
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
        error == std::errc::operation_not_permitted) {
        return "the folder " + Utf8Text(folder) + " cannot be written: " + error.message();
    }
    return error.message();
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
    const fs::file_status status = fs::status(target, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        return error.message();
    }
    if (!fs::is_regular_file(status)) {
        return std::nullopt;
    }
    errno = 0;
    if (const File file{OpenFile(target, "r+b")}; !file) {
        return LastReason();
    }
    return std::nullopt;
}

}  // namespace

FileBytes ReadConfigFilePrefix(const fs::path& path) {
    return ReadRegularFile(path, kConfigFileSize);
}

// The new bytes go to a hidden file beside the target, which the rename puts in its place whole;
// every way out before the rename removes that file again.
std::optional<std::string> WriteFileAtomically(const fs::path& path,
                                               const std::vector<std::uint8_t>& bytes) {
    const fs::path target = FinalTarget(path);
    if (auto refused = RefusedAsReadOnly(target)) {
        return refused;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::path temporary;
    std::optional<NewFileFailure> failure;
    do {
        temporary = TemporaryNameBeside(target);
        failure = WriteNewFile(temporary, target, bytes);
    } while (failure && failure->creating && failure->error == std::errc::file_exists);
    if (failure && failure->creating) {
        return CreateFailure(folder, failure->error);
    }
    std::error_code error = failure ? failure->error : std::error_code();
    if (!error) {
        fs::rename(temporary, target, error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return error.message();
    }
    if (const auto unsynced = SyncFolder(folder)) {
        return unsynced->message();
    }
    return std::nullopt;
}

}  // namespace zr5
