/*
 * Finds each text literal in raw JSON, decodes it to UTF-16 and rewrites it as an array of numbers
 * when it holds a surrogate without its partner. The scan looks only at quotes and backslashes, so
 * it works on text that the parser would refuse. All else is copied byte for byte, malformed
 * literals included, which leaves their errors to the parser.
 */
#include "json_version1.h"

#include <charconv>
#include <vector>

#include "unicode_text.h"

namespace zr5::tool {

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Exactly four hex digits: the size check refuses a piece cut short by the literal's end, and the
// end pointer check one such as "12g4", of which from_chars reads only "12".
std::optional<char16_t> HexUnit(std::string_view digits) {
    unsigned unit = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), unit, 16);
    if (digits.size() != 4 || result.ec != std::errc() ||
        result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return static_cast<char16_t>(unit);
}

std::optional<char16_t> ShortEscape(char c) {
    switch (c) {
        case '"':
        case '\\':
        case '/':
            return static_cast<char16_t>(c);
        case 'b':
            return u'\b';
        case 'f':
            return u'\f';
        case 'n':
            return u'\n';
        case 'r':
            return u'\r';
        case 't':
            return u'\t';
        default:
            return std::nullopt;
    }
}

// Codes from 0x10000 up take two units: 0x1F600 less 0x10000 is 0xF600, whose upper bits give
// 0xD83D and whose lower ten give 0xDE00.
void AppendCodePoint(std::u16string& units, char32_t code) {
    if (code >= 0x10000) {
        units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
        units += static_cast<char16_t>(code);
    }
}

// The UTF-16 units of the literal's inside (between its quotes), or nothing when an escape is
// malformed; the parser then says what is wrong.
std::optional<std::u16string> LiteralUnits(std::string_view inside) {
    std::u16string units;
    for (std::size_t at = 0; at < inside.size();) {
        if (inside[at] != '\\') {
            const CodePoint code = NextCodePoint(inside, at);
            AppendCodePoint(units, code.value);
            at = code.next;
            continue;
        }
        if (at + 1 >= inside.size()) {
            return std::nullopt;
        }
        if (inside[at + 1] != 'u') {
            const auto unit = ShortEscape(inside[at + 1]);
            if (!unit) {
                return std::nullopt;
            }
            units += *unit;
            at += 2;
            continue;
        }
        // A backslash and a letter are known to be there, so at + 2 is at most the size and substr
        // cannot throw; it may return fewer than four characters, which HexUnit refuses.
        const auto unit = HexUnit(inside.substr(at + 2, 4));
        if (!unit) {
            return std::nullopt;
        }
        units += *unit;
        at += 6;
    }
    return units;
}

bool HasLoneSurrogate(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A high unit directly before a low one is a proper pair, and both are stepped over;
        // otherwise the low half would be taken for a lone one on the next turn.
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
            return true;
        }
    }
    return false;
}

// Where the literal that opens at `open` closes, or the text's end when it never does.
std::size_t ClosingQuote(std::string_view text, std::size_t open) {
    for (std::size_t at = open + 1; at < text.size(); ++at) {
        // The character after a backslash is skipped, so an escaped quote does not close the
        // literal.
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return at;
        }
    }
    return text.size();
}

std::string UnitArray(std::u16string_view units) {
    std::string array = "[";
    for (const char16_t unit : units) {
        array += (array.size() > 1 ? "," : "") + std::to_string(unit);
    }
    return array + "]";
}

}  // namespace

std::optional<std::string> LoneSurrogateTextsAsUnits(std::string_view text) {
    std::string converted;
    bool any = false;
    std::size_t copied = 0;
    for (std::size_t open = text.find('"'); open != std::string_view::npos;
         open = text.find('"', copied)) {
        const std::size_t close = ClosingQuote(text, open);
        // An unclosed literal ends the scan; its text goes out unchanged with the tail below.
        if (close == text.size()) {
            break;
        }
        const auto units = LiteralUnits(text.substr(open + 1, close - open - 1));
        if (units && HasLoneSurrogate(*units)) {
            converted.append(text.substr(copied, open - copied));
            converted += UnitArray(*units);
            copied = close + 1;
            any = true;
        } else {
            converted.append(text.substr(copied, close + 1 - copied));
            copied = close + 1;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    converted.append(text.substr(copied));
    return converted;
}

}  // namespace zr5::tool
