#include "PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Clears the group and other bits of one path; true when it had any.
bool tightenOne(const QString &path)
{
    struct stat status;
    const QByteArray native = QFile::encodeName(path);
    // lstat: a link is not followed out of Snipwell's folders (and its own bits mean nothing).
    if (::lstat(native.constData(), &status) != 0 || S_ISLNK(status.st_mode) || (status.st_mode & 077) == 0)
        return false;
    return ::chmod(native.constData(), status.st_mode & 07700) == 0;
}

} // namespace

namespace PrivateFiles {

bool makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    if (!makeFolder(QFileInfo(absolute).absolutePath()))
        return false;
    // mkdir's mode is cut by the umask, never widened: 0700 stays at most 0700.
    return ::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0 || errno == EEXIST;
}

int tighten(const QStringList &paths)
{
    int changed = 0;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        changed += tightenOne(path);
        if (!QFileInfo(path).isDir())
            continue;
        QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            changed += tightenOne(entries.next());
    }
    return changed;
}

} // namespace PrivateFiles
