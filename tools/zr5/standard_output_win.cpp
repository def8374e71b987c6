#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "standard_output.h"

namespace zr5::tool {

bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool TerminalTakesCursorMoves() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(output, &mode) != 0 &&
           SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// The same bytes as everywhere else: no line end becomes CR LF on its way out, and a .zr5 file
// read from standard input ("-") is not cut at its first 1A byte.
void PrepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace zr5::tool
