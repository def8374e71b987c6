// The window's one text codec. Any bytes decode to a text that encodes back to the same bytes;
// and any UTF-16 text encodes character by character, so that a character without a Big5
// form costs no more than its own place.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/qt_big5_codec.h"

namespace {

void CheckBytesRoundTrip(std::string_view bytes) {
    FUZZ_REQUIRE(zr5::ToBig5(zr5::FromBig5(bytes)) == bytes);
}

// A surrogate pair is one character; every other code unit is one on its own.
qsizetype CharacterLength(const QString& text, qsizetype at) {
    const bool pair =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return pair ? 2 : 1;
}

void CheckTextEncodesPerCharacter(const QString& text) {
    std::string joined;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = CharacterLength(text, at);
        const std::string one = zr5::ToBig5(text.mid(at, length));
        FUZZ_REQUIRE(!one.empty());
        const char16_t unit = text[at].unicode();
        if (unit < 0x80) {
            FUZZ_REQUIRE(one == std::string(1, static_cast<char>(unit)));
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            FUZZ_REQUIRE(one == std::string(1, static_cast<char>(unit - 0xDC00)));
        }
        joined += one;
        at += length;
    }
    FUZZ_REQUIRE(zr5::ToBig5(text) == joined);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckBytesRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    CheckTextEncodesPerCharacter(text);
    return 0;
}
