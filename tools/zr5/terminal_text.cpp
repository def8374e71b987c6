#include "terminal_text.h"

#include <QStringList>
#include <cstdio>

#include "editor/byte_text.h"

namespace zr5::tool {

namespace {

constexpr char16_t kEscapeFirst = 0xDC80;
constexpr char16_t kEscapeLast = 0xDCFF;

QString ByteEscape(unsigned byte) {
    return QStringLiteral("\\x") + QString::fromStdString(ByteToHexText(byte));
}

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

}  // namespace

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString QuotedName(const QString& name) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit >= kEscapeFirst && unit <= kEscapeLast) {
            quoted += ByteEscape(unit - 0xDC00);
        } else if (unit < 0x20 || unit == 0x7F) {
            quoted += ByteEscape(unit);
        } else if (unit == u'"' || unit == u'\\') {
            quoted += QStringLiteral("\\") + c;
        } else {
            quoted += c;
        }
    }
    return quoted + QChar(u'"');
}

QString HexBytes(std::span<const std::uint8_t> bytes) {
    QStringList texts;
    for (const std::uint8_t byte : bytes) {
        texts << QString::fromStdString(ByteToHexText(byte));
    }
    return texts.join(QChar(u' '));
}

QString TagText(std::span<const std::uint8_t, 4> tag) {
    QString text;
    for (const std::uint8_t byte : tag) {
        if (byte < 0x20 || byte > 0x7E) {
            return HexBytes(tag);
        }
        text += QChar(byte);
    }
    return text;
}

void PrintOut(const QString& text) {
    Write(stdout, text);
}

void PrintError(const QString& text) {
    Write(stderr, text + QChar(u'\n'));
}

}  // namespace zr5::tool
