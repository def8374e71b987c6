#include <windows.h>

#include "standard_output.h"

namespace zr5::tool {

bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace zr5::tool
