#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

#include "history/history_platform.h"

namespace zr5 {

namespace {

std::optional<std::error_code> Linked(const std::filesystem::path& temporary,
                                      const std::filesystem::path& final) {
    if (link(temporary.c_str(), final.c_str()) != 0) {
        return std::error_code(errno, std::generic_category());
    }
    unlink(temporary.c_str());
    return std::nullopt;
}

}  // namespace

// A relative XDG_DATA_HOME counts as unset, as the XDG base directory rules have it.
std::variant<std::filesystem::path, std::string> UserDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::filesystem::path(data);
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return std::string("neither XDG_DATA_HOME nor HOME names a folder");
}

// Some file systems know no RENAME_NOREPLACE; a hard link is just as atomic there, and only
// leaves the temporary name to remove.
std::optional<std::error_code> PublishWithoutReplacing(const std::filesystem::path& temporary,
                                                       const std::filesystem::path& final) {
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0) {
        return std::nullopt;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        return Linked(temporary, final);
    }
    return std::error_code(errno, std::generic_category());
}

}  // namespace zr5
