#pragma once

#include <string>
#include <vector>

#include "files/config_file.h"

// What can go wrong on site with a configuration that the editor stores without a word.
namespace zr5::tool {

enum class Severity { Warning, Error };

struct Finding {
    Severity severity;
    int key;  // key number, counted from 1; 0 for the file as a whole
    std::string reason;
};

// Every finding, the file's first, then key by key in key order.
std::vector<Finding> CheckConfiguration(const ConfigFile& file);

// The rules in words, for the help text.
std::string CheckRulesText();

}  // namespace zr5::tool
