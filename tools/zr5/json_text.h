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

// A value that is good JSON but cannot be read as written: a field given twice, a number too
// large for a double or so small that it reads as 0.
struct JsonFieldError {
    std::string path;  // as "keys[3].tx"
    std::string reason;
};

// The document (an object or an array), or where and why the text is no JSON document.
std::variant<Json, JsonSyntaxError, JsonFieldError> ParseJson(std::string_view text);

// The path of field `name` of the object at `path`, and of element `index` of the array there.
std::string ChildPath(const std::string& path, const std::string& name);
std::string ElementPath(const std::string& path, std::size_t index);

}  // namespace zr5::tool
