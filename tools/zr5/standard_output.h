#pragma once

namespace zr5::tool {

// Whether standard output is a terminal (a console on Windows), where a line may be redrawn.
bool StandardOutputIsTerminal();
// Whether standard output is a terminal that moves the cursor on ANSI escape sequences, so
// that a line above the last may be redrawn; on Windows it asks the console to.
bool TerminalTakesCursorMoves();

// Readies the standard streams before anything is written: the same bytes on every platform,
// and a reader that goes away fails the writes, which are checked, instead of ending the
// program in the middle of an exchange with the panel.
void PrepareStandardStreams();

}  // namespace zr5::tool
