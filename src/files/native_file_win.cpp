#include <io.h>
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

std::FILE* OpenFile(const fs::path& path, const char* mode) {
    const std::string narrow(mode);
    return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
}

}  // namespace zr5
