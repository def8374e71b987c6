#pragma once

#include <cstdint>
#include <optional>

#include "model/key_table.h"

namespace zr5 {

// Parity and stop-bit codes as the serial driver's port record keeps them.
enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2 };
enum class StopBits : std::uint8_t { One = 0, Two = 2 };

// The settings the port is opened with.
struct SerialSettings {
    std::uint32_t baudRate = 19200;
    std::uint8_t dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool operator==(const SerialSettings&) const = default;
};

// Start-up and the port menu always open the PC's port this way; the transmission lists of the
// main window are the keys' settings and never reach the port.
inline constexpr SerialSettings kEditorPortSettings{
    .baudRate = 19200, .dataBits = 8, .parity = Parity::None, .stopBits = StopBits::One};

// The settings chosen in the four boxes of a line settings dialog; nothing while a box has no
// selection.
std::optional<SerialSettings> SerialSettingsFromChoice(const LineSettingsChoice& choice);

// What a change of the main window's baud box does: every key record but the last gets the
// line settings byte composed from the four boxes.
void ApplyLineSettingsToKeys(KeyTable& table, const LineSettingsChoice& choice);

// Milliseconds a write may take per byte at this rate; 0 means no limit.
std::uint32_t WriteTimeoutMsPerByte(std::uint32_t baudRate);

}  // namespace zr5
