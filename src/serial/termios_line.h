#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>

#include "serial/line_settings.h"

namespace zr5 {

inline constexpr cc_t kXonCharacter = 0x11;
inline constexpr cc_t kXoffCharacter = 0x13;

struct TermiosLine {
    termios attributes;
    // The rate has no speed constant here: the speed fields are left as they were and the
    // rate must be set by number after the attributes.
    bool needsCustomRate;
};

// The terminal attributes that put a port into raw binary mode with these settings: no echo,
// no line editing, no output processing, no flow control, parity checked when parity is used.
// Attributes that these settings do not touch keep their current values. Nothing for settings
// the line cannot take (no rate, data bits outside 5 to 8).
std::optional<TermiosLine> TermiosForLine(const termios& current, const SerialSettings& settings);

// The speed constant for a rate, when the platform has one.
std::optional<speed_t> StandardSpeed(std::uint32_t baudRate);

}  // namespace zr5
