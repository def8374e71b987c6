#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/key_table.h"

// A key record read the way the window shows it: settings decoded to the words of the window's
// lists.
namespace zr5::tool {

// Item text of the relay list for a relay action byte; nothing for a value the list lacks.
std::optional<std::string> RelayActionText(std::uint8_t value);
// Item text of the send-mode list whose code is `code`; nothing when no item has it.
std::optional<std::string> SendModeText(std::uint8_t code);
// The check box an option value ticks, by caption: "RX / UP", "加", "減", "box 1", "box 2";
// "none" for 0; nothing for the values above 5, which tick no box.
std::optional<std::string> OptionText(std::uint8_t value);

// Relay values 1 to 3 (bytes 108 to 110).
std::array<std::uint8_t, 3> RelayValues(const KeyRecord& record);

// The key's name as the window decodes it; only a key in use shows one there.
std::u16string KeyName(const KeyRecord& record);

}  // namespace zr5::tool
