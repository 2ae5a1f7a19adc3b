#include "ScreenshotFile.h"

#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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
    return RegularFile::read(*file, maxBytes);
}

} // namespace ScreenshotFile
