// The one text codec of the window and the tool. Any bytes decode to a text that encodes back to
// the same bytes; and any UTF-16 text encodes character by character, so that a character without
// a Big5 form costs no more than its own place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/big5_codec.h"

namespace {

void CheckBytesRoundTrip(std::string_view bytes) {
    FUZZ_REQUIRE(zr5::EncodeBig5(zr5::DecodeBig5(bytes)) == bytes);
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A surrogate pair is one character; every other code unit is one on its own.
std::size_t CharacterLength(std::u16string_view text, std::size_t at) {
    const bool pair =
        IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
    return pair ? 2 : 1;
}

void CheckTextEncodesPerCharacter(std::u16string_view text) {
    std::string joined;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        const std::string one = zr5::EncodeBig5(text.substr(at, length));
        FUZZ_REQUIRE(!one.empty());
        const char16_t unit = text[at];
        if (unit < 0x80) {
            FUZZ_REQUIRE(one == std::string(1, static_cast<char>(unit)));
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            FUZZ_REQUIRE(one == std::string(1, static_cast<char>(unit - 0xDC00)));
        }
        joined += one;
        at += length;
    }
    FUZZ_REQUIRE(zr5::EncodeBig5(text) == joined);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckBytesRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    CheckTextEncodesPerCharacter(text);
    return 0;
}
