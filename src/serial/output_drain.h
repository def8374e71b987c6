#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "model/line_settings.h"

namespace zr5 {

// How long one character of these settings takes on the wire: start bit, data bits, parity
// bit when there is one, stop bits.
std::chrono::microseconds CharacterTime(const SerialSettings& settings);

// Waits while the output queue still holds bytes, each pause as long as what is left needs on
// the wire, until it is empty (true), or `limit` has passed or `queued` cannot tell (false).
using QueuedOutput = std::function<std::optional<std::size_t>()>;
bool WaitForEmptyOutput(const QueuedOutput& queued, std::chrono::microseconds characterTime,
                        std::chrono::milliseconds limit);

}  // namespace zr5
