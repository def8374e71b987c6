/*
 * Converts file paths between the system's bytes and QString without losing bytes that are not
 * valid UTF-8. Decoding copies well-formed sequences as text and turns each other byte into an
 * escape unit; encoding finds those units and puts the bytes back. The two directions share the
 * escape range, so a change to one needs the matching change in the other.
 */
#include "files/qt_native_path.h"

#include <type_traits>

namespace zr5 {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when there is none: overlong
// forms, surrogates and values past U+10FFFF are not well-formed.
qsizetype SequenceLength(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    // The second byte's range does the finer checks. After E0 it starts at A0, because less would
    // spell a value below U+0800; after ED it ends at 9F, which keeps surrogates out. Raw bytes ED
    // B2 80 therefore become three escapes and cannot be mistaken for an escaped 0x80.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of the name is never read past
    // it.
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (qsizetype i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

QString PathFromNative(const QByteArray& bytes) {
    QString path;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = SequenceLength(bytes, at);
        if (length == 0) {
            // Byte 0xE9 becomes 0xDCE9. Only this byte is consumed, so the next one may still
            // start a valid sequence.
            path += QChar(
                static_cast<char16_t>(kFirstEscape - 0x80 + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        path += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return path;
}

QByteArray NativePath(const QString& path) {
    QByteArray bytes;
    qsizetype runStart = 0;
    // Text between escapes is converted as one run, which keeps surrogate pairs together for
    // toUtf8.
    const auto flushRun = [&](qsizetype end) {
        bytes += QStringView(path).mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // The second half of a real surrogate pair may fall in the same range.
        const bool paired = i > 0 && path[i - 1].isHighSurrogate();
        // U+1F480 is the pair D83D DC80, whose second half must not be taken for byte 0x80.
        if (unit >= kFirstEscape && unit <= kLastEscape && !paired) {
            flushRun(i);
            bytes += static_cast<char>(unit - kFirstEscape + 0x80);
            runStart = i + 1;
        }
    }
    flushRun(path.size());
    return bytes;
}

std::filesystem::path FileSystemPath(const QString& path) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, char>) {
        return NativePath(path).toStdString();
    } else {
        return path.toStdWString();
    }
}

}  // namespace zr5
