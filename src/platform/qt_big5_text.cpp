/*
 * Converts between QString and Big5 bytes by passing UTF-16 through the core codec.
 */
#include "platform/qt_big5_text.h"

#include "platform/big5_codec.h"

namespace zr5 {

QString FromBig5(std::string_view bytes) {
    const std::u16string text = DecodeBig5(bytes);
    // The explicit size keeps text after an embedded NUL character.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToBig5(const QString& text) {
    return EncodeBig5(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())));
}

}  // namespace zr5
