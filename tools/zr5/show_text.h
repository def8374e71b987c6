#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configuration.h"
#include "json_text.h"
#include "model/key_table.h"

// What `zr5 show` prints: the file's trailer and settings, then every key in use, as text for
// people or as JSON for programs (docs/zr5-json.md).
namespace zr5::tool {

// The file's trailer and settings as `show` words them, one text a line.
struct FileWords {
    std::string file;  // the path, safe to print
    std::string model;
    std::string tag;
    std::string advanced;
    std::string settings;
    std::string relayValues;
};
FileWords DescribeFile(const OpenedConfiguration& opened);

// A key's fields as `show` words them, so that everything that describes a key says the same.
struct KeyWords {
    std::string lineSettings;  // "58  9600 baud, None, 8 data bits, 1 stop bit"
    std::string relayAction;   // "1  一 ON"
    std::string sendMode;
    std::string option;  // "4  加, read value 37"
    std::string tx;      // "count 3: 41 42 43"
    std::string rx1;     // "count 2: 4F 4B, link 1"
    std::string rx2;
    std::string schedule;  // "10/1  -/-  ..." (time/key)
    std::string delayed;   // "time -, key -"
};
KeyWords DescribeKey(const KeyRecord& record);

KeyRecord RecordOf(const ConfigFile& file, int index);
// The indexes (0 to 63) of the keys in use.
std::vector<int> KeysInUse(const ConfigFile& file);

std::string ShowText(const OpenedConfiguration& opened);
Json ShowJson(const OpenedConfiguration& opened);

// One key (index 0 to 63) with every byte of its record.
std::string ShowKeyText(const ConfigFile& file, int index);
Json ShowKeyJson(const ConfigFile& file, int index);

}  // namespace zr5::tool
