#pragma once

#include <array>
#include <string>
#include <string_view>

#include "files/config_file.h"
#include "model/key_table.h"

// The bytes 0 to 113 of a key record as named fields, in record order, each byte in exactly one
// field. The JSON form writes and reads a record by this table, and a comparison names the
// field of every byte that differs. The name (bytes 114 onward) is handled on its own.
namespace zr5::tool {

enum class FieldForm {
    Number,   // one byte, a JSON number
    Bytes,    // a run of hexadecimal-kind data bytes, a text of two-digit hexadecimal bytes
    Numbers,  // a run of decimal-kind data bytes, a JSON array of numbers
};

struct RecordField {
    std::string_view jsonName;
    std::string_view label;
    int offset;
    int size;
    FieldForm form;
};

// The seven integers of the settings record, in file order.
struct SettingsField {
    std::string_view jsonName;
    std::string_view label;
    std::int32_t SettingsRecord::*member;
};
inline constexpr std::array<SettingsField, 7> kSettingsFields{{
    {"baudIndex", "baud index", &SettingsRecord::BaudIndex},
    {"dataBitsIndex", "data bits index", &SettingsRecord::DataBitsIndex},
    {"parityIndex", "parity index", &SettingsRecord::ParityIndex},
    {"stopBitsIndex", "stop bits index", &SettingsRecord::StopBitsIndex},
    {"relayValue1", "relay value 1", &SettingsRecord::RelayValue1},
    {"relayValue2", "relay value 2", &SettingsRecord::RelayValue2},
    {"relayValue3", "relay value 3", &SettingsRecord::RelayValue3},
}};

const std::array<RecordField, 26>& RecordFields();

// How a comparison names byte `offset` (0 to 113) of a record: its field, and for a data byte
// also its data index, "data byte 10 (TX data)".
std::string ByteLabel(int offset);

}  // namespace zr5::tool
