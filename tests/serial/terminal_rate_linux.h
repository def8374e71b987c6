#pragma once

#include <cstdint>

namespace zr5 {

// The output rate of an open terminal as a number, also for rates without a speed constant.
std::uint32_t TerminalOutputRate(int fd);

}  // namespace zr5
