#pragma once

#include <cstdint>

namespace zr5 {

// Sets a rate that has no speed constant (7200, 14400) on an open terminal, by number. Lives in
// its own file because the kernel's terminal headers that allow it clash with <termios.h>.
bool SetCustomBaudRate(int fd, std::uint32_t baudRate);

}  // namespace zr5
