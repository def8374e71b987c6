/*
 * Finds the application data folder from the environment and gives a finished file its final name
 * by a move that fails on a taken one.
 */
#include <windows.h>

#include <cstdlib>

#include "history/history_platform.h"

namespace zr5 {

std::variant<std::filesystem::path, std::string> UserDataFolder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local != nullptr && local[0] != L'\0') {
        return std::filesystem::path(local);
    }
    return std::string("LOCALAPPDATA names no folder");
}

// Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
std::optional<std::error_code> PublishWithoutReplacing(const std::filesystem::path& temporary,
                                                       const std::filesystem::path& final) {
    if (MoveFileExW(temporary.c_str(), final.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return std::nullopt;
    }
    // Taken right after the move, before another system call can overwrite it.
    const DWORD error = GetLastError();
    // Both codes mean a taken name; folding them into one portable value lets a caller test for
    // file_exists alone.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
    }
    return std::error_code(static_cast<int>(error), std::system_category());
}

}  // namespace zr5
