#pragma once

#include <string>
#include <vector>

#include "files/config_file.h"

// What differs between two configurations, one line per difference: the trailer and settings
// first, then key by key every byte of the record, named by its field ("key 3: data byte 2
// (TX data): 41 -> 42"). No lines when every one of the 13,736 bytes is equal.
namespace zr5::tool {

std::vector<std::string> DiffLines(const ConfigFile& before, const ConfigFile& after);

}  // namespace zr5::tool
