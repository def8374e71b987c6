/*
 * Decodes a byte pair to one character and encodes it back, giving 0 at the first check that
 * fails.
 */
#include "code_page_950.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zr5 {

char16_t CodePage950Character(unsigned char lead, unsigned char trail) {
    if (lead < 0x81 || lead > 0xFE) {
        return 0;
    }
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    QStringDecoder decoder("windows-950", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(pair, 2));
    if (decoder.hasError() || text.size() != 1 || text[0] == QChar::ReplacementCharacter ||
        text[0].isSurrogate()) {
        return 0;
    }
    // Where two pairs decode to the same character, only the one the encoder chooses passes, so
    // the way back is unambiguous.
    QStringEncoder encoder("windows-950", QStringConverter::Flag::Stateless);
    const QByteArray back = encoder.encode(text);
    if (encoder.hasError() || back != QByteArrayView(pair, 2)) {
        return 0;
    }
    return text[0].unicode();
}

}  // namespace zr5
