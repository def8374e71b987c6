#pragma once

#include <string>
#include <string_view>

// Texts between UTF-16, as names decode from Big5, and UTF-8, as the tool prints and reads
// them.
namespace zr5::tool {

// A lone surrogate, which UTF-8 cannot carry, becomes U+FFFD: callers that must keep a name's
// bytes look for lone surrogates first.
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
