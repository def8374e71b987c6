#pragma once

#include <string>
#include <vector>

namespace zr5::tool {

// Runs the command line `arguments` (the program's own name first) and returns the exit code.
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace zr5::tool
