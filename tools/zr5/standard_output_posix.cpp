/*
 * Answers both terminal questions with isatty, and ignores SIGPIPE so that writing to a closed
 * pipe returns an error.
 */
#include <signal.h>
#include <unistd.h>

#include "standard_output.h"

namespace zr5::tool {

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

bool TerminalTakesCursorMoves() {
    return StandardOutputIsTerminal();
}

void PrepareStandardStreams() {
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace zr5::tool
