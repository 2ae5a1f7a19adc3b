#include "ScreenshotFile.h"

#include "core/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path to open: the file itself when it is a regular file, the target of a link that
// ends in a regular file inside the folder; none otherwise.
std::optional<QString> regularFile(const QString &path, const QString &folder)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return std::nullopt;
    if (S_ISREG(entry.st_mode))
        return path;
    if (!S_ISLNK(entry.st_mode))
        return std::nullopt;
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString inside = QFileInfo(folder).canonicalFilePath() + u'/';
    struct stat resolved {};
    if (target.isEmpty() || !target.startsWith(inside) ||
        ::stat(QFile::encodeName(target).constData(), &resolved) != 0 || !S_ISREG(resolved.st_mode))
        return std::nullopt;
    return target;
}

Error notRegular()
{
    return Error{u"not a regular file"_qs};
}

} // namespace

namespace ScreenshotFile {

std::optional<Stamp> stamp(const QString &path, const QString &folder)
{
    const std::optional<QString> file = regularFile(path, folder);
    struct stat status {};
    if (!file || ::stat(QFile::encodeName(*file).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Stamp{qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

Result<QByteArray> read(const QString &path, const QString &folder, qsizetype maxBytes)
{
    const std::optional<QString> file = regularFile(path, folder);
    if (!file)
        return notRegular();
    // Swapped for a FIFO or a link since the look: not followed, and opening cannot block.
    const FileDescriptor fd(::open(QFile::encodeName(*file).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!fd.isValid() || ::fstat(fd.get(), &status) != 0)
        return Error{QString::fromLocal8Bit(std::strerror(errno))};
    if (!S_ISREG(status.st_mode))
        return notRegular();
    if (status.st_size > maxBytes)
        return Error{u"larger than "_qs + QString::number(maxBytes) + u" bytes"};
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes)
                return Error{u"larger than "_qs + QString::number(maxBytes) + u" bytes"};
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t count = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Error{QString::fromLocal8Bit(std::strerror(errno))};
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace ScreenshotFile
