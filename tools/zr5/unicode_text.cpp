/*
 * Converts text between UTF-16 and UTF-8 in both directions, putting U+FFFD where the input is
 * malformed instead of failing. Going to UTF-8, surrogate pairs are joined into one code point
 * before the bytes are written. Going to UTF-16, a decoder returns one code point and the offset
 * of the next, and the loop advances by that offset alone. No state is kept between calls.
 */
#include "unicode_text.h"

namespace zr5::tool {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

// The caller must rule out surrogates and values above 0x10FFFF, since the ranges here check only
// length. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Utf8(std::u16string_view text) {
    std::string utf8;
    // Three bytes per unit is the worst case: a surrogate pair needs four bytes for two units.
    utf8.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(utf8, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // Skips the low half, which would otherwise be seen again as a lone surrogate.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(utf8, kReplacement);
        } else {
            AppendUtf8(utf8, c);
        }
    }
    return utf8;
}

// `at` must be below text.size(), as the first byte is read unchecked.
CodePoint NextCodePoint(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) {
        return {first, at + 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2, value = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, value = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, value = first & 0x07, least = 0x10000;
    } else {
        return {kReplacement, at + 1};
    }
    // Must precede the loop, which reads up to `length` bytes. Moving on by one byte lets decoding
    // resume at a valid character inside a broken sequence.
    if (at + length > text.size()) {
        return {kReplacement, at + 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(b)) {
            return {kReplacement, at + 1};
        }
        value = value << 6 | (b & 0x3F);
    }
    // `least` rejects overlong forms: C0 AF decodes to 0x2F, below 0x80, so each of its bytes
    // becomes U+FFFD.
    if (value < least || value > 0x10FFFF || IsHighSurrogate(value) || IsLowSurrogate(value)) {
        return {kReplacement, at + 1};
    }
    return {value, at + length};
}

std::u16string Utf16(std::string_view text) {
    std::u16string utf16;
    utf16.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint code = NextCodePoint(text, at);
        at = code.next;
        if (code.value >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
            utf16 += static_cast<char16_t>(0xD800 + ((code.value - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((code.value - 0x10000) & 0x3FF));
        } else {
            utf16 += static_cast<char16_t>(code.value);
        }
    }
    return utf16;
}

}  // namespace zr5::tool
