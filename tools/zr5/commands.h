#pragma once

#include <string>
#include <vector>

namespace zr5::tool {

// Exit codes of every command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFound = 1;  // diff: the files differ; check: an error was found
inline constexpr int kExitTrouble = 2;

// Runs the command line `arguments` (the program's own name first) and returns the exit code.
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace zr5::tool
