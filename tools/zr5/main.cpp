// zr5: shows, compares, checks and converts ".zr5" configuration files without a window.

#include <string>
#include <vector>

#include "commands.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes as everywhere else: no line end becomes CR LF on its way out, and a .zr5
    // file read from standard input ("-") is not cut at its first 1A byte.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return zr5::tool::RunCommandLine(std::vector<std::string>(argv, argv + argc));
}
