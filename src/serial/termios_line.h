#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>

#include "model/line_settings.h"

namespace zr5 {

inline constexpr cc_t kXonCharacter = 0x11;
inline constexpr cc_t kXoffCharacter = 0x13;

struct TermiosLine {
    termios attributes;
    // The rate has no speed constant here: the output speed is left as it was and the rate
    // must be set by number, both ways, after the attributes.
    bool needsCustomRate;
};

// The terminal attributes that put a port into raw binary mode with these settings: no echo,
// no line editing, no output processing, no flow control, parity checked when parity is used.
// Every bit the settings own is replaced, whatever an earlier user left in it; the input rate
// is the output rate. Attributes that these settings do not touch keep their current values.
// Nothing for settings the line cannot take (no rate, data bits outside 5 to 8).
std::optional<TermiosLine> TermiosForLine(const termios& current, const SerialSettings& settings);

// The speed constant for a rate, when the platform has one.
std::optional<speed_t> StandardSpeed(std::uint32_t baudRate);

}  // namespace zr5
