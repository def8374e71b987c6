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

std::error_code Error(int error) {
    return {error, std::generic_category()};
}

std::optional<std::error_code> WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote < 0) {
            return Error(errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(wrote));
    }
    return std::nullopt;
}

// Root saving over another user's file hands the copy back to that user; a set-user-ID bit
// must never survive on a copy that now belongs to someone else.
std::optional<std::error_code> TakeOverOwnerAndMode(int fd, const struct stat& replaced) {
    mode_t mode = replaced.st_mode & 07777;
    if (fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
    if (fchmod(fd, mode) != 0) {
        return Error(errno);
    }
    return std::nullopt;
}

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

// A copy of an existing file starts readable by its creator alone and gets the replaced file's
// mode before any byte is in it, so a crash never leaves a readable copy of a private file. A new
// file is made with the mode the umask gives.
std::optional<NewFileFailure> WriteNewFile(const std::filesystem::path& path,
                                           const std::filesystem::path& replaced,
                                           std::span<const std::uint8_t> bytes) {
    struct stat existing {};
    const bool replacing = stat(replaced.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const mode_t createMode = replacing ? S_IRUSR | S_IWUSR : 0666;
    const Descriptor file(open(
        path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, createMode));
    if (file.get() < 0) {
        return NewFileFailure{true, Error(errno)};
    }
    std::optional<std::error_code> failure;
    if (replacing) {
        failure = TakeOverOwnerAndMode(file.get(), existing);
    }
    if (!failure) {
        failure = WriteAll(file.get(), bytes);
    }
    if (!failure && fsync(file.get()) != 0) {
        failure = Error(errno);
    }
    if (failure) {
        return NewFileFailure{false, *failure};
    }
    return std::nullopt;
}

// Some file systems cannot sync a folder and say so with EINVAL; the rename stands there anyway.
std::optional<std::error_code> SyncFolder(const std::filesystem::path& folder) {
    const Descriptor handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() < 0) {
        return Error(errno);
    }
    if (fsync(handle.get()) != 0 && errno != EINVAL) {
        return Error(errno);
    }
    return std::nullopt;
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

}  // namespace zr5
