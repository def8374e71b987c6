#pragma once

#include <QString>
#include <string>
#include <string_view>

// The one place where the window's texts (QString) and the core's Big5 byte strings meet, through
// the core's codec (platform/big5_codec.h): lossless for every byte string, since a byte that
// does not start a Big5 character travels as the lone surrogate U+DC00 + byte.
namespace zr5 {

QString FromBig5(std::string_view bytes);
std::string ToBig5(const QString& text);

}  // namespace zr5
