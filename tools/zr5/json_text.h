#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

// JSON texts of the tool, plain JSON that any reader takes: nlohmann's own layout (four blanks of
// indent, fields in alphabetical order, UTF-8 as it is) and nlohmann's own parser.
namespace zr5::tool {

using Json = nlohmann::json;

// The document's text, with a line end after it.
std::string JsonText(const Json& document);

// A key name as the field "name", a text, when its Big5 bytes decode and encode back exactly;
// otherwise as "nameBytes", its bytes in hexadecimal, so that no name is lost or changed.
void PutName(Json& object, std::string_view bigFiveBytes);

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
