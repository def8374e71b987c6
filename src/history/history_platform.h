#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

// Where the history differs between systems.
namespace zr5 {

// The user's folder for an application's data, or why there is none.
std::variant<std::filesystem::path, std::string> UserDataFolder();

// Gives `temporary` the name `final` unless a file has that name already, in one step that no
// reader sees half done. std::errc::file_exists when the name was taken.
std::optional<std::error_code> PublishWithoutReplacing(const std::filesystem::path& temporary,
                                                       const std::filesystem::path& final);

}  // namespace zr5
