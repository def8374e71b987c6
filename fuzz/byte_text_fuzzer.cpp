// Any text a box can hold goes through every byte-text rule: each answers inside its range,
// and every byte that a rule writes as text reads back as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/byte_text.h"
#include "fuzz_check.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What the decimal reading accepts: an optional sign ("+" or "-", or "+" alone before the
// digits) and at least one digit, nothing else.
bool LooksDecimal(std::string_view text) {
    // Only one sign comes off, so "+-5" fails at the "-", which is no digit.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    // Empty text and a lone sign both end here: at least one digit is needed.
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

bool IsLabel(std::string_view text) {
    for (const zr5::KeyName& name : zr5::KeyNameTable()) {
        if (name.label == text) {
            return true;
        }
    }
    return false;
}

// The first row with the code wins; null means that the code has no name.
const zr5::KeyName* NameOfCode(int code) {
    for (const zr5::KeyName& name : zr5::KeyNameTable()) {
        if (name.code == code) {
            return &name;
        }
    }
    return nullptr;
}

void CheckText(std::string_view text) {
    const int value = zr5::HexTextValue(text);
    // The bounds are those of two digits that each count from -1 to 15: 16 * -1 - 1 = -17 and 16 *
    // 15 + 15 = 255.
    FUZZ_REQUIRE(value >= -17 && value <= 255);
    FUZZ_REQUIRE(text.size() != 1 || (value >= -1 && value <= 15));
    const int count = zr5::CountFromText(text);
    // Empty text is the one case where the two readings part: it counts as 0 but is stored as
    // 0xFF.
    FUZZ_REQUIRE(text.empty() ? count == 0 : count == value);
    const std::uint8_t hexByte = zr5::HexKindByteFromText(text);
    // The mask turns a negative value into a byte: -1 becomes 0xFF and -17 becomes 0xEF.
    FUZZ_REQUIRE(text.empty() ? hexByte == 0xFF : hexByte == (value & 0xFF));

    const std::int32_t decimal = zr5::DecimalTextToInt(text);
    // This holds one way only: 255 may be a fallback or a true reading, but any other number must
    // come from decimal text.
    FUZZ_REQUIRE(decimal == 255 || LooksDecimal(text));
    FUZZ_REQUIRE(zr5::DecimalTextToByte(text) == (static_cast<std::uint32_t>(decimal) & 0xFF));

    const std::uint8_t code = zr5::KeyNameTextToByte(text);
    // Labels are tried first, since a label of one character need not stand for that character's
    // own code.
    if (IsLabel(text)) {
        FUZZ_REQUIRE(zr5::ByteToKeyNameText(code) == text);
    } else if (text.size() == 1) {
        FUZZ_REQUIRE(code == static_cast<std::uint8_t>(text[0]));
    } else {
        FUZZ_REQUIRE(code == 0xFF);
    }
}

void CheckByte(std::uint8_t byte) {
    FUZZ_REQUIRE(zr5::HexKindByteFromText(zr5::ByteToHexText(byte)) == byte);
    // The value is compared unmasked, so a -1 that the byte reading would turn into 0xFF does not
    // pass for 0xFF here.
    FUZZ_REQUIRE(zr5::HexTextValue(zr5::ByteToHexText(byte)) == byte);
    FUZZ_REQUIRE(zr5::DecimalTextToByte(zr5::ByteToDecimalText(byte)) == byte);
    FUZZ_REQUIRE(zr5::DecimalTextToInt(zr5::ByteToDecimalText(byte)) == byte);
    FUZZ_REQUIRE(zr5::KeyNameTextToByte(zr5::ByteToKeyNameText(byte)) == byte);
}

void CheckTyping(int keyCode, std::string_view typed) {
    const std::string text = zr5::KeyNameTypingText(keyCode, typed);
    if (const zr5::KeyName* name = NameOfCode(keyCode)) {
        FUZZ_REQUIRE(text == name->label);
    } else {
        FUZZ_REQUIRE(text.empty() || text == typed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckText(text);
    // The prefixes of zero, one and two characters bring the empty and one-character rules into
    // play on every input long enough.
    for (std::size_t cut = 0; cut <= 2 && cut <= size; ++cut) {
        CheckText(text.substr(0, cut));
    }
    for (std::size_t i = 0; i < size && i < 16; ++i) {
        CheckByte(data[i]);
    }
    // The first byte is the key code and the rest the typed text. Empty input gets code -1 and a
    // cut at 0, because substr(1) on an empty view would throw.
    const int keyCode = size > 0 ? data[0] : -1;
    CheckTyping(keyCode, text.substr(size > 0 ? 1 : 0));
    return 0;
}
