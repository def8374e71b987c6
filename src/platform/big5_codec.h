#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Big5 (code page 950) without Qt, for the window and the programs that also run where there is
// no Qt, from a table made from the code page as Qt's converter knows it. Text is UTF-16, so that
// a byte that does not start a Big5 character travels as the lone surrogate U+DC00 + byte and
// comes back as that byte.
namespace zr5 {

inline constexpr int kBig5FirstLead = 0x81;
inline constexpr int kBig5LastLead = 0xFE;
inline constexpr int kBig5FirstTrail = 0x40;
inline constexpr int kBig5LastTrail = 0xFE;
inline constexpr std::size_t kBig5TableSize =
    (kBig5LastLead - kBig5FirstLead + 1) * (kBig5LastTrail - kBig5FirstTrail + 1);

std::u16string DecodeBig5(std::string_view bytes);
// The bytes of the text; a character that no sequence decodes to becomes "?", and a surrogate
// pair becomes one "?".
std::string EncodeBig5(std::u16string_view text);

}  // namespace zr5
