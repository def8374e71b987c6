// zr5: shows, compares, checks and converts ".zr5" configuration files without a window.

#include <string>
#include <vector>

#include "commands.h"
#include "standard_output.h"
#include "terminal_text.h"

int main(int argc, char** argv) {
    zr5::tool::PrepareStandardStreams();
    const int exitCode = zr5::tool::RunCommandLine(std::vector<std::string>(argv, argv + argc));
    zr5::tool::ReportLostOutput();
    return exitCode;
}
