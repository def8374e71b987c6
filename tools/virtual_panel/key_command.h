#pragma once

#include <cstdint>
#include <vector>

#include "model/key_table.h"

namespace zr5 {

// What the panel sends when a key of this record is pressed: its TX byte count (data byte 0)
// and that many TX bytes after it, which is how the equipment, and the response monitor in its
// place, receive a key's command. Nothing for an empty or zero count; a count beyond the TX
// bytes a record holds sends those it holds.
std::vector<std::uint8_t> KeyCommand(const KeyRecord& record);

}  // namespace zr5
