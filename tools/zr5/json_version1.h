#pragma once

#include <optional>
#include <string>
#include <string_view>

// Version 1 of the JSON form wrote a name byte with no Big5 character as a lone surrogate escape
// ("\udc80"), which JSON parsers rightly refuse. Such files are still read: every text literal
// holding a lone surrogate escape becomes an array of its UTF-16 units, which any parser takes.
namespace zr5::tool {

// The text with those literals replaced, or nothing when it holds no lone surrogate escape.
std::optional<std::string> LoneSurrogateTextsAsUnits(std::string_view text);

}  // namespace zr5::tool
