// The Big5 table against its source, code page 950 as Qt converts it: every byte pair decodes to
// the character the code page gives it, or byte by byte where it gives none, and every character
// of the table encodes back to its pair; and the committed file is exactly what the generator
// writes here.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "big5_table_source.h"
#include "code_page_950.h"
#include "platform/big5_codec.h"

namespace zr5 {
namespace {

TEST(Big5Table, EveryPairDecodesAsTheCodePage) {
    int characters = 0;
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 0x100; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t character = CodePage950Character(lead, trail);
            if (character == 0) {
                ASSERT_NE(DecodeBig5(pair).size(), 1u) << std::hex << lead << " " << trail;
                continue;
            }
            ASSERT_EQ(DecodeBig5(pair), std::u16string(1, character))
                << std::hex << lead << " " << trail;
            ASSERT_EQ(EncodeBig5(std::u16string(1, character)), pair)
                << std::hex << lead << " " << trail;
            ++characters;
        }
    }
    // Big5 with the code page's additions holds well over 13,000 characters.
    EXPECT_GT(characters, 13000);
}

// A difference in the first line alone means the file came from another Qt or ICU: regenerate it
// and check what changed.
TEST(Big5Table, CommittedFileIsExactlyAFreshGeneration) {
    std::ifstream committed(ZR5_BIG5_TABLE_FILE, std::ios::binary);
    ASSERT_TRUE(committed) << ZR5_BIG5_TABLE_FILE;
    const std::string text{std::istreambuf_iterator<char>(committed),
                           std::istreambuf_iterator<char>()};
    const std::string fresh = Big5TableSource();
    const auto differ = std::mismatch(text.begin(), text.end(), fresh.begin(), fresh.end());
    // Only the line where they part, not two whole tables.
    const auto lineOf = [](const std::string& whole, std::string::const_iterator at) {
        const auto start = std::find(std::make_reverse_iterator(at), whole.rend(), '\n').base();
        return std::string(start, std::find(at, whole.end(), '\n'));
    };
    EXPECT_TRUE(text == fresh) << "committed: " << lineOf(text, differ.first)
                               << "\nfresh:     " << lineOf(fresh, differ.second);
}

TEST(Big5Table, KnownTextsAndCharactersWithoutAForm) {
    EXPECT_EQ(DecodeBig5("\xB0\x54\xAE\xA7"), u"訊息");
    EXPECT_EQ(EncodeBig5(u"錯誤"), "\xBF\xF9\xBB\x7E");
    EXPECT_EQ(DecodeBig5(std::string("A\x81\x30\xA4", 4)),
              u"A\xDC81"
              u"0\xDCA4");
    // A2 CC reads as 十 like A4 51, so it is escaped, and as a pair, not as A2 and then CC A4.
    EXPECT_EQ(DecodeBig5("\xA2\xCC\xA4\x51"), u"\xDCA2\xDCCC十");
    const std::u16string smiley = u"\U0001F600";
    EXPECT_EQ(EncodeBig5(u"A" + smiley + u"B"), "A?B");
    EXPECT_EQ(EncodeBig5(std::u16string(1, char16_t(0xD800)) + u"錯"), "?\xBF\xF9");
}

}  // namespace
}  // namespace zr5
