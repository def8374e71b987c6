#include "files/qt_config_file_io.h"

#include <QSaveFile>

#include "files/config_file.h"
#include "files/qt_regular_file.h"

namespace zr5 {

// Unbuffered, because a write that fails only when the buffer is flushed at commit goes
// unnoticed and the short file replaces the target. A write cut short by a full disk reports no
// error of its own; the write of the rest then fails with the system's reason.
std::optional<QString> WriteAtomically(const QString& path,
                                       const std::vector<std::uint8_t>& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = static_cast<qint64>(bytes.size());
    for (qint64 written = 0; written < size;) {
        const qint64 count = file.write(data + written, size - written);
        if (count <= 0) {
            return file.errorString();
        }
        written += count;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

ConfigFileBytes ReadConfigFileBytes(const QString& path) {
    const RegularFileRead read = ReadRegularFile(path, static_cast<qint64>(kConfigFileSize));
    if (read.failure) {
        return {{}, 0, read.failure};
    }
    return {{read.bytes.begin(), read.bytes.end()}, read.fileSize, std::nullopt};
}

}  // namespace zr5
