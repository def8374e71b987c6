#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "files/native_file.h"

namespace zr5 {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

FileBytes Failed(std::string reason) {
    return {{}, 0, std::move(reason)};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::error_code Error(int error) {
    return {error, std::generic_category()};
}

std::optional<std::error_code> WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kLargestWrite = 1 << 30;
    while (!bytes.empty()) {
        const int wrote =
            _write(fd, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), kLargestWrite)));
        if (wrote < 0) {
            return Error(errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(wrote));
    }
    return std::nullopt;
}

}  // namespace

// A directory, a pipe or a device is refused by its kind before the open, and what was opened
// must be a file on a disk, in case the name was replaced in between.
FileBytes ReadRegularFile(const fs::path& path, std::uint64_t maximum) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        return Failed(Reason(EISDIR));
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return Failed("Not a regular file");
    }
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
    if (!file) {
        return Failed(Reason(errno));
    }
    const int fd = _fileno(file.get());
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
        return Failed("Not a regular file");
    }
    const auto fileSize = static_cast<std::uint64_t>(std::max<__int64>(_filelengthi64(fd), 0));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(maximum, fileSize)));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get()) != 0) {
        return Failed(Reason(errno));
    }
    return {std::move(bytes), fileSize, std::nullopt};
}

// Windows keeps no owner or mode bits worth copying here: the replaced file was writable, so the
// copy only needs to be.
std::optional<NewFileFailure> WriteNewFile(const fs::path& path, const fs::path&,
                                           std::span<const std::uint8_t> bytes) {
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return NewFileFailure{true, Error(errno)};
    }
    std::optional<std::error_code> failure = WriteAll(fd, bytes);
    if (!failure && _commit(fd) != 0) {
        failure = Error(errno);
    }
    if (_close(fd) != 0 && !failure) {
        failure = Error(errno);
    }
    if (failure) {
        return NewFileFailure{false, *failure};
    }
    return std::nullopt;
}

// A rename on Windows is recorded with the file system's own journal; folders cannot be synced.
std::optional<std::error_code> SyncFolder(const fs::path&) {
    return std::nullopt;
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
    const std::string narrow(mode);
    return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
}

}  // namespace zr5
