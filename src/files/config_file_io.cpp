#include "files/config_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <variant>

#include "files/config_file.h"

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
        if (!fs::exists(candidate, error)) {
            return candidate;
        }
    }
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

// The file opened for reading, or why it cannot be read.
std::variant<File, std::string> OpenToRead(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        return std::string("file to open is a directory");
    }
    // Opening a FIFO or a device would wait for a writer or read without end.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return std::string("not a regular file");
    }
    errno = 0;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return LastReason();
    }
    return file;
}

}  // namespace

FileBytes ReadConfigFilePrefix(const std::string& path) {
    auto opened = OpenToRead(path);
    if (auto* failure = std::get_if<std::string>(&opened)) {
        return {{}, 0, std::move(*failure)};
    }
    const File& file = std::get<File>(opened);
    std::vector<std::uint8_t> bytes(kConfigFileSize);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get()) != 0) {
        return {{}, 0, LastReason()};
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    const std::uint64_t fileSize = error ? bytes.size() : static_cast<std::uint64_t>(size);
    return {std::move(bytes), fileSize, std::nullopt};
}

WholeFile ReadWholeFile(const std::string& path) {
    auto opened = OpenToRead(path);
    if (auto* failure = std::get_if<std::string>(&opened)) {
        return {{}, std::move(*failure)};
    }
    const File& file = std::get<File>(opened);
    std::string text;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
        text.append(chunk, got);
    }
    if (std::ferror(file.get()) != 0) {
        return {{}, LastReason()};
    }
    return {std::move(text), std::nullopt};
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::vector<std::uint8_t>& bytes) {
    const fs::path target(path);
    const fs::path temporary = FreshNameBeside(target);
    errno = 0;
    File file(std::fopen(temporary.string().c_str(), "wb"));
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
