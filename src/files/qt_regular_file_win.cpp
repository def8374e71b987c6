#include <QFile>
#include <QFileInfo>

#include "files/qt_regular_file.h"

namespace zr5 {

// Windows names are UTF-16 already, and a directory, a pipe or a device is no file to it.
RegularFileRead ReadRegularFile(const QString& path, qint64 maximum) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return {{}, 0, QStringLiteral("No such file or directory")};
    }
    if (!info.isFile()) {
        return {{}, 0, QStringLiteral("Not a regular file")};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, 0, file.errorString()};
    }
    const QByteArray bytes = file.read(maximum);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        return {{}, 0, file.errorString()};
    }
    return {bytes, file.size(), std::nullopt};
}

}  // namespace zr5
