#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/key_table.h"

namespace zr5 {

inline constexpr int kModel5170 = 5170;
inline constexpr int kModel6170 = 6170;

// The product identity the panel must answer with; characters 7 to 10 are the file tag.
inline constexpr std::string_view kIdentityString = "QTN R-5170";

// What the main window holds next to its widgets: the image and the editor's state. Only the
// user-interface thread touches it.
struct EditorState {
    KeyTable Table;
    KeyRecord ClipboardRecord{};  // all zero until the first copy; never saved or downloaded
    int CurrentKey = -1;          // -1 while no key is selected
    int CurrentDataField = 0;
    int AsciiMode = 0;  // 0 hexadecimal display, 1 key-name display
    bool FieldsEdited = false;
    bool ModifiedFlag = false;
    int ModelNumber = 0;
    int AdvancedFlag = 0;
    std::array<std::uint8_t, 4> FileTag{};
    std::string IdentityString{kIdentityString};
    bool LoadedFlag = true;
    bool TagMatchFlag = true;
};

}  // namespace zr5
