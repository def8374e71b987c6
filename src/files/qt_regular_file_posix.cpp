#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "files/qt_native_path.h"
#include "files/qt_regular_file.h"

namespace zr5 {

namespace {

QString Reason(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

RegularFileRead Failed(const QString& reason) {
    return {{}, 0, reason};
}

// Why a file of this kind is refused, or nothing for a regular file.
std::optional<QString> NotRegular(mode_t mode) {
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISDIR(mode)) {
        return Reason(EISDIR);
    }
    return QStringLiteral("Not a regular file");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// The kind is checked before the open, because opening some devices already acts on them, and
// again on what was opened, in case the name was replaced in between. Opening without blocking
// keeps a FIFO that slipped in from waiting for a writer.
RegularFileRead ReadRegularFile(const QString& path, qint64 maximum) {
    const QByteArray name = NativePath(path);
    struct stat before {};
    if (stat(name.constData(), &before) != 0) {
        return Failed(Reason(errno));
    }
    if (const auto refused = NotRegular(before.st_mode)) {
        return Failed(*refused);
    }
    const Descriptor file(open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return Failed(Reason(errno));
    }
    struct stat opened {};
    if (fstat(file.get(), &opened) != 0) {
        return Failed(Reason(errno));
    }
    if (const auto refused = NotRegular(opened.st_mode)) {
        return Failed(*refused);
    }
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(maximum, opened.st_size)));
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read(file.get(), bytes.data() + filled,
                                 static_cast<std::size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Failed(Reason(errno));
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    bytes.truncate(filled);
    return {bytes, static_cast<qint64>(opened.st_size), std::nullopt};
}

}  // namespace zr5
