#pragma once

#include <string>
#include <string_view>

// Texts between UTF-16, as names decode from Big5, and UTF-8, as the tool prints and reads
// them. A name may hold lone surrogates (U+DC80 to U+DCFF stand for bytes with no Big5
// character), which UTF-8 cannot carry; in UTF-8 a lone surrogate U+D800 + n travels as the
// private character U+10F800 + n, which the JSON form writes and reads as the lone surrogate
// again.
namespace zr5::tool {

inline constexpr char32_t kLoneSurrogateCarrier = 0x10F800;

std::string Utf8(std::u16string_view text);
// Malformed UTF-8 becomes U+FFFD.
std::u16string Utf16(std::string_view text);

// The code point at `at` of UTF-8 text, and where the next one starts; U+FFFD, one byte on, for
// a byte that starts no well-formed sequence.
struct CodePoint {
    char32_t value;
    std::size_t next;
};
CodePoint NextCodePoint(std::string_view text, std::size_t at);

void AppendUtf8(std::string& text, char32_t code);

}  // namespace zr5::tool
