#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "pseudo_terminal.h"
#include "wake_pipe.h"

namespace zr5 {

// What the far side does with a piece of the near side's bytes, given the moment it arrived;
// false ends the reading.
using MasterChunkHandler =
    std::function<bool(std::span<const std::uint8_t>, std::chrono::steady_clock::time_point)>;

// The far side's read loop: hands every piece the near side sends on `terminal` to `take`, as
// it arrives, until `stop` is woken, the terminal fails or `take` says to end.
void ReadMaster(const PseudoTerminal& terminal, const WakePipe& stop,
                const MasterChunkHandler& take);

// Waits until `moment`, to well within a millisecond; false when `stop` was woken first.
bool PauseUntil(const WakePipe& stop, std::chrono::steady_clock::time_point moment);

}  // namespace zr5
