#pragma once

namespace zr5::tool {

// Whether standard output is a terminal (a console on Windows), where a line may be redrawn.
bool StandardOutputIsTerminal();

}  // namespace zr5::tool
