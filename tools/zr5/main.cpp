// zr5: shows, compares, checks and converts ".zr5" configuration files without a window.

#include <string>
#include <vector>

#include "commands.h"
#include "standard_output.h"

int main(int argc, char** argv) {
    zr5::tool::PrepareStandardStreams();
    return zr5::tool::RunCommandLine(std::vector<std::string>(argv, argv + argc));
}
