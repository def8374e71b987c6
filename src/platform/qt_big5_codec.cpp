#include "platform/qt_big5_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zr5 {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsEscape(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

bool IsLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

// A double-byte sequence decodes only when it maps to one character that encodes back to
// the same two bytes; anything else is escaped byte by byte, which keeps the round trip.
QString DecodePair(unsigned char lead, unsigned char trail) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    QStringDecoder decoder("windows-950", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(pair, 2));
    if (decoder.hasError() || text.size() != 1 || text[0] == QChar::ReplacementCharacter ||
        text[0].isSurrogate()) {
        return {};
    }
    QStringEncoder encoder("windows-950", QStringConverter::Flag::Stateless);
    const QByteArray back = encoder.encode(text);
    if (encoder.hasError() || back != QByteArrayView(pair, 2)) {
        return {};
    }
    return text;
}

}  // namespace

QString FromBig5(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text += QChar(b);
            continue;
        }
        if (IsLeadByte(b) && i + 1 < bytes.size()) {
            const QString pair = DecodePair(b, static_cast<unsigned char>(bytes[i + 1]));
            if (!pair.isEmpty()) {
                text += pair;
                ++i;
                continue;
            }
        }
        text += QChar(static_cast<char16_t>(kEscapeBase + b));
    }
    return text;
}

std::string ToBig5(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (IsEscape(c)) {
            bytes += static_cast<char>(c - kEscapeBase);
        } else {
            // Only a high surrogate followed by a low one is a character; an unpaired
            // surrogate is encoded on its own, so it cannot swallow its neighbour.
            const bool pair =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            // A fresh encoder for each character: an encoder keeps reporting an error once it
            // has met a character without a Big5 form, even after resetState(), which would
            // turn every character after it into "?" as well.
            QStringEncoder encoder("windows-950", QStringConverter::Flag::Stateless);
            const QByteArray encoded = encoder.encode(QStringView(text).mid(i, pair ? 2 : 1));
            bytes.append(encoded.isEmpty() || encoder.hasError() ? std::string("?")
                                                                 : encoded.toStdString());
            i += pair ? 1 : 0;
        }
    }
    return bytes;
}

}  // namespace zr5
