#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zr5 {

struct RegularFileRead {
    QByteArray bytes;
    qint64 fileSize = 0;
    std::optional<QString> failure;  // the system's reason the file could not be read
};

// The first `maximum` bytes of the file at `path` (a path in the form of qt_native_path.h).
// Never blocks: a FIFO, a device, a socket or a directory is refused before anything waits on
// it, as is a symbolic link to one.
RegularFileRead ReadRegularFile(const QString& path, qint64 maximum);

}  // namespace zr5
