#pragma once

#include <string>

#include "configuration.h"
#include "json_text.h"

// What `zr5 show` prints: the file's trailer and settings, then every key in use, as text for
// people or as JSON for programs (docs/zr5-json.md).
namespace zr5::tool {

std::string ShowText(const OpenedConfiguration& opened);
Json ShowJson(const OpenedConfiguration& opened);

// One key (index 0 to 63) with every byte of its record.
std::string ShowKeyText(const ConfigFile& file, int index);
Json ShowKeyJson(const ConfigFile& file, int index);

}  // namespace zr5::tool
