#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "files/native_file.h"

namespace zr5 {

namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

FileBytes Failed(std::string reason) {
    return {{}, 0, std::move(reason)};
}

// Why a file of this kind is refused, or nothing for a regular file.
std::optional<std::string> NotRegular(mode_t mode) {
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISDIR(mode)) {
        return Reason(EISDIR);
    }
    return "Not a regular file";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// The kind is checked before the open, because opening some devices already acts on them, and
// again on what was opened, in case the name was replaced in between. Opening without blocking
// keeps a FIFO that slipped in from waiting for a writer.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::uint64_t maximum) {
    struct stat before {};
    if (stat(path.c_str(), &before) != 0) {
        return Failed(Reason(errno));
    }
    if (auto refused = NotRegular(before.st_mode)) {
        return Failed(std::move(*refused));
    }
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return Failed(Reason(errno));
    }
    struct stat opened {};
    if (fstat(file.get(), &opened) != 0) {
        return Failed(Reason(errno));
    }
    if (auto refused = NotRegular(opened.st_mode)) {
        return Failed(std::move(*refused));
    }
    const auto fileSize = static_cast<std::uint64_t>(opened.st_size);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(maximum, fileSize)));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Failed(Reason(errno));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return {std::move(bytes), fileSize, std::nullopt};
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

}  // namespace zr5
