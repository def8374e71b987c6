#include "platform/big5_codec.h"

#include <array>
#include <cstdint>

#include "platform/big5_table.h"

namespace zr5 {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr int kTrailsPerLead = kBig5LastTrail - kBig5FirstTrail + 1;

bool IsEscape(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

char16_t PairCharacter(unsigned char lead, unsigned char trail) {
    if (lead < kBig5FirstLead || lead > kBig5LastLead || trail < kBig5FirstTrail ||
        trail > kBig5LastTrail) {
        return 0;
    }
    return kBig5Table[static_cast<std::size_t>((lead - kBig5FirstLead) * kTrailsPerLead +
                                               (trail - kBig5FirstTrail))];
}

// The two bytes of every character of the table, lead byte high, indexed by the character; 0 for
// none (no pair starts below 81). The table names each character once: the codes the code page
// reads twice are escaped instead. Built by the compiler, so no run of a program pays for it.
using Encodings = std::array<std::uint16_t, 0x10000>;

constexpr Encodings MakeEncodings() {
    Encodings encodings{};
    for (std::size_t i = 0; i < kBig5Table.size(); ++i) {
        const char16_t c = kBig5Table[i];
        if (c != 0) {
            const auto lead = static_cast<unsigned>(kBig5FirstLead + i / kTrailsPerLead);
            const auto trail = static_cast<unsigned>(kBig5FirstTrail + i % kTrailsPerLead);
            encodings[c] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
    }
    return encodings;
}

constexpr Encodings kEncodings = MakeEncodings();

// Codes that the code page reads as a character whose own code is another pair (A2 CC and A4 51
// both read as 十). They are escaped, byte by byte, so that they come back as themselves, and as
// a whole pair, so that the trail byte does not start a character of its own.
bool IsDuplicateCode(unsigned char lead, unsigned char trail) {
    const unsigned code = static_cast<unsigned>(lead) << 8 | trail;
    return code == 0xA2CC || code == 0xA2CE || (code >= 0xA2A4 && code <= 0xA2A7) ||
           (code >= 0xF9FA && code <= 0xF9FD);
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::u16string DecodeBig5(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text += static_cast<char16_t>(b);
            continue;
        }
        if (i + 1 < bytes.size()) {
            const char16_t c = PairCharacter(b, static_cast<unsigned char>(bytes[i + 1]));
            if (c != 0) {
                text += c;
                ++i;
                continue;
            }
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            if (IsDuplicateCode(b, trail)) {
                text += static_cast<char16_t>(kEscapeBase + b);
                text += static_cast<char16_t>(kEscapeBase + trail);
                ++i;
                continue;
            }
        }
        text += static_cast<char16_t>(kEscapeBase + b);
    }
    return text;
}

std::string EncodeBig5(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (IsEscape(c)) {
            bytes += static_cast<char>(c - kEscapeBase);
        } else if (const std::uint16_t code = kEncodings[c]; code != 0) {
            bytes += static_cast<char>(code >> 8);
            bytes += static_cast<char>(code & 0xFF);
        } else {
            const bool pair =
                IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
            bytes += '?';
            i += pair ? 1 : 0;
        }
    }
    return bytes;
}

}  // namespace zr5
