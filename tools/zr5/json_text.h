#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

// JSON texts of the tool. Written in one fixed layout: four blanks of indent per level, fields in
// alphabetical order, an empty array or object over two lines, UTF-8 as it is, a lone surrogate
// (see unicode_text.h) as the escape "\udc80". Read by nlohmann's parser, which refuses lone
// surrogate escapes; they are carried past it as the private characters of unicode_text.h.
namespace zr5::tool {

using Json = nlohmann::json;

// The document's text, with a line end after it.
std::string JsonText(const Json& document);

struct JsonSyntaxError {
    std::size_t offset;  // of the character where reading stopped
    std::string reason;
};

// The document (an object or an array), or where and why the text is no JSON document.
std::variant<Json, JsonSyntaxError> ParseJson(std::string_view text);

}  // namespace zr5::tool
