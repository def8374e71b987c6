// The Qt-free Big5 codec against the window's: every byte pair decodes to the same text, and
// every character a pair decodes to encodes back to that pair.

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "platform/big5_codec.h"
#include "platform/qt_big5_codec.h"

namespace zr5 {
namespace {

std::u16string Units(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

TEST(Big5Table, EveryPairDecodesAsInTheWindow) {
    int characters = 0;
    for (int lead = 0; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 0x100; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string window = Units(FromBig5(pair));
            ASSERT_EQ(DecodeBig5(pair), window) << std::hex << lead << " " << trail;
            ASSERT_EQ(EncodeBig5(window), pair) << std::hex << lead << " " << trail;
            characters += window.size() == 1 && window[0] >= 0x80 ? 1 : 0;
        }
    }
    // Big5 with the code page's additions holds well over 13,000 characters.
    EXPECT_GT(characters, 13000);
}

TEST(Big5Table, KnownTextsAndCharactersWithoutAForm) {
    EXPECT_EQ(DecodeBig5("\xB0\x54\xAE\xA7"), u"訊息");
    EXPECT_EQ(EncodeBig5(u"錯誤"), "\xBF\xF9\xBB\x7E");
    EXPECT_EQ(DecodeBig5(std::string("A\x81\x30\xA4", 4)),
              u"A\xDC81"
              u"0\xDCA4");
    const std::u16string smiley = u"\U0001F600";
    EXPECT_EQ(EncodeBig5(u"A" + smiley + u"B"), "A?B");
    EXPECT_EQ(EncodeBig5(std::u16string(1, char16_t(0xD800)) + u"錯"), "?\xBF\xF9");
}

}  // namespace
}  // namespace zr5
