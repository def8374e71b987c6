#include <unistd.h>

#include "standard_output.h"

namespace zr5::tool {

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace zr5::tool
