#pragma once

#include <string>

namespace zr5 {

// The whole text of src/platform/big5_table.h as this machine's Qt and ICU make it, laid out so
// that clang-format leaves it as it is: the committed file is exactly this text. Throws
// std::runtime_error when the code page decodes a pair that the table's range leaves out.
std::string Big5TableSource();

}  // namespace zr5
