#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>

// A file's path as the system spells it. On POSIX systems a name is any bytes, and Qt turns those
// that are not valid UTF-8 into U+FFFD, after which the file cannot be found again. Here each
// such byte travels as the lone surrogate U+DC80 + (byte - 0x80) instead, and comes back as the
// same byte, so every name survives the trip through a QString.
namespace zr5 {

QByteArray NativePath(const QString& path);
QString PathFromNative(const QByteArray& bytes);

// The path for the C++ library's file functions: those bytes on POSIX systems, UTF-16 on Windows.
std::filesystem::path FileSystemPath(const QString& path);

}  // namespace zr5
