#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zr5 {

// Bytes that differ from their neighbours and do not repeat every 256, so that a byte out of
// place or a wrapped stream shows.
inline std::vector<std::uint8_t> Sequence(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return bytes;
}

}  // namespace zr5
