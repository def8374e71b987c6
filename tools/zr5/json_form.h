#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "files/config_file.h"
#include "json_text.h"

// The JSON form of a configuration file: every one of its 13,736 bytes, by named fields, so
// that reading the form back gives the same bytes. docs/zr5-json.md describes it. Reading takes
// this version and version 1.
namespace zr5::tool {

inline constexpr std::string_view kJsonFormat = "zr5-configuration";
inline constexpr int kJsonVersion = 2;

// The form's text, as JsonText gives a document's.
std::string ConfigurationText(const ConfigFile& file);

struct JsonRefusal {
    std::string path;  // the field, as "keys[3].tx"; empty for the text as a whole
    std::string reason;
};

// The configuration the text describes, or the first field that is wrong and why.
std::variant<ConfigFile, JsonRefusal> ConfigurationFromJson(std::string_view text);

// The same through the document reader alone. ConfigurationFromJson leaves it every text but
// the form as export writes it, which it reads without building a document; on every text the
// two agree.
std::variant<ConfigFile, JsonRefusal> ConfigurationFromJsonDocument(std::string_view text);

}  // namespace zr5::tool
