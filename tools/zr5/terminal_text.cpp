/*
 * Makes names, paths and raw bytes printable and writes text to the two standard streams. Escaped
 * bytes all pass through ByteEscape, so they look alike in names and other text. A failed write to
 * standard output is not reported to the caller that made it: the first reason is kept under a
 * mutex, and StandardOutputFailure gives it out when asked.
 */
#include "terminal_text.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "unicode_text.h"

namespace zr5::tool {

namespace {

constexpr char16_t kEscapeFirst = 0xDC80;
constexpr char16_t kEscapeLast = 0xDCFF;

std::string ByteEscape(unsigned byte) {
    std::string escape = "\\x";
    AppendHexByte(escape, static_cast<std::uint8_t>(byte));
    return escape;
}

// The first reason a write to standard output failed; later ones are its consequences. The
// monitor writes from its receive thread.
std::mutex outputFailureMutex;
std::optional<std::string> outputFailure;

void NoteOutputFailure() {
    const std::lock_guard lock(outputFailureMutex);
    if (!outputFailure) {
        outputFailure = std::generic_category().message(errno);
    }
}

void Write(std::FILE* stream, std::string_view text) {
    // Only standard output is tracked; a failed write to standard error goes unreported.
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() && stream == stdout) {
        NoteOutputFailure();
    }
}

// A name's UTF-8 with \xHH for a byte that has no Big5 character and for a control
// character, and a backslash before a backslash and before each of `escaped`.
std::string EscapedName(std::u16string_view name, std::u16string_view escaped) {
    std::string shown;
    std::u16string plain;
    // Must run before any escape is added, or the plain text gathered so far would land behind it.
    const auto flush = [&] {
        shown += Utf8(plain);
        plain.clear();
    };
    for (const char16_t unit : name) {
        if (unit >= kEscapeFirst && unit <= kEscapeLast) {
            flush();
            // The unit carries the byte in its low part: 0xDCA1 less 0xDC00 is A1, shown as \xA1.
            shown += ByteEscape(unit - 0xDC00);
        } else if (unit < 0x20 || unit == 0x7F) {
            flush();
            shown += ByteEscape(unit);
        } else if (unit == u'\\' || escaped.find(unit) != std::u16string_view::npos) {
            flush();
            shown += '\\';
            // The cast loses nothing because the callers pass only a quote or nothing in
            // `escaped`; a character beyond ASCII there would be cut.
            shown += static_cast<char>(unit);
        } else {
            plain += unit;
        }
    }
    flush();
    return shown;
}

}  // namespace

std::string ShownName(std::u16string_view name) {
    return EscapedName(name, u"");
}

std::string QuotedName(std::u16string_view name) {
    return '"' + EscapedName(name, u"\"") + '"';
}

std::string TerminalSafe(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    constexpr std::size_t kReplacementSize = 3;
    std::string safe;
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint point = NextCodePoint(text, at);
        // A genuine U+FFFD in the text takes three bytes and is kept; the same value over another
        // length marks bytes that are not UTF-8.
        const bool malformed = point.value == kReplacement && point.next - at != kReplacementSize;
        const bool control = point.value < 0x20 || (point.value >= 0x7F && point.value <= 0x9F);
        if (malformed || control) {
            // A C1 control is two bytes in UTF-8; both are shown.
            for (std::size_t i = at; i < point.next; ++i) {
                safe += ByteEscape(static_cast<unsigned char>(text[i]));
            }
        } else {
            safe.append(text.substr(at, point.next - at));
        }
        at = point.next;
    }
    return safe;
}

void AppendHexByte(std::string& text, std::uint8_t byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // High half first: 4F gives digit 4, then digit 15, "F".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        AppendHexByte(text, byte);
    }
    return text;
}

std::string TagText(std::span<const std::uint8_t, 4> tag) {
    std::string text;
    for (const std::uint8_t byte : tag) {
        if (byte < 0x20 || byte > 0x7E) {
            // One unprintable byte turns the whole tag to hexadecimal and drops the characters
            // gathered so far: 41 42 00 43 gives "41 42 00 43", not "AB" and a remainder.
            return HexBytes(tag);
        }
        text += static_cast<char>(byte);
    }
    return text;
}

void PrintOut(std::string_view text) {
    Write(stdout, text);
}

void FlushOut() {
    if (std::fflush(stdout) != 0) {
        NoteOutputFailure();
    }
}

std::optional<std::string> StandardOutputFailure() {
    // Flushed before the lock is taken, since a failing flush locks the same mutex in
    // NoteOutputFailure and would otherwise block itself.
    FlushOut();
    const std::lock_guard lock(outputFailureMutex);
    return outputFailure;
}

void PrintError(std::string_view text) {
    Write(stderr, text);
    Write(stderr, "\n");
}

}  // namespace zr5::tool
