#include <signal.h>
#include <unistd.h>

#include "standard_output.h"

namespace zr5::tool {

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

void PrepareStandardStreams() {
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace zr5::tool
