#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/key_table.h"

// The frames the editor sends to the panel. Every frame is 116 bytes: a fixed five-byte header,
// a command byte and a 110-byte body, with no length field and no checksum.
namespace zr5 {

inline constexpr int kFrameSize = 116;
inline constexpr int kFrameBodyOffset = 6;
inline constexpr std::array<std::uint8_t, 5> kFrameHeader{0x0A, 0xAA, 0xA0, 0x17, 0x0D};
inline constexpr std::uint8_t kConnectCommand = 0xFE;
inline constexpr std::uint8_t kKeyBlockCommand = 0xF4;
inline constexpr int kCommandOffset = 5;

using Frame = std::array<std::uint8_t, kFrameSize>;

// Header, 0xFE, 0x00, "READ-E@", then 0xFF to the end.
Frame BuildConnectRequest();

// Where the empty-key form carries the three relay values: where a record in use has them.
inline constexpr int kBlockRelayOffset = kFrameBodyOffset + kBlockRelayValues;

// The block for key `index`: a record in use (in-use mark exactly 1) sends its bytes 2 to 111
// unchanged; any other record sends its index, 0xFF filler and the three relay values.
Frame BuildKeyBlock(const KeyRecord& record, int index, std::uint8_t relay1, std::uint8_t relay2,
                    std::uint8_t relay3);

// Keys 0 to 62 go to the panel; an advanced configuration sends key 63 as well.
int KeyBlockCount(int advancedFlag);

}  // namespace zr5
