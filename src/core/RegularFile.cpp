/*
 * Opens, checks and reads files through descriptors, so that the file that was checked is the same
 * one that is used afterwards. Reading and appending both go through openRegular(), which opens
 * first and judges the type with fstat on the open descriptor. Failures come back as an Error,
 * with errno as its code where a system call failed.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Error systemError()
{
    return Error{qt_error_string(errno), errno};
}

Error notRegular()
{
    return Error{u"not a regular file"_qs};
}

Error tooLarge(qsizetype maxBytes)
{
    return Error{u"larger than "_qs + QString::number(maxBytes) + u" bytes"};
}

// The opened descriptor when it is a regular file; O_NOFOLLOW refuses a link at the path
// and O_NONBLOCK keeps the open of a FIFO from waiting for its other end.
Result<FileDescriptor> openRegular(const QString &path, int flags)
{
    FileDescriptor fd(::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    // With O_NOFOLLOW, open reports a link at the path as ELOOP, so that case gets the same answer
    // as other non-regular files.
    if (!fd.isValid())
        return errno == ELOOP ? notRegular() : systemError();
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return systemError();
    if (!S_ISREG(status.st_mode))
        return notRegular();
    return fd;
}

} // namespace

namespace RegularFile {

Result<QByteArray> read(const QString &path, qsizetype maxBytes)
{
    const Result<FileDescriptor> fd = openRegular(path, O_RDONLY);
    if (!fd)
        return fd.error();
    struct stat status {};
    if (::fstat(fd.value().get(), &status) != 0)
        return systemError();
    if (status.st_size > maxBytes)
        return tooLarge(maxBytes);
    // One byte more than the size says, so that growth shows at the first read.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes)
                return tooLarge(maxBytes);
            // The cap of maxBytes + 1 leaves room for one byte too many, which is what proves the
            // file too large. With maxBytes 10 and a size of 4, a growing file gets buffers of 5,
            // 10 and 11 bytes, and filling the 11th ends in tooLarge().
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t count = ::read(fd.value().get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return systemError();
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

Result<QByteArray> readInFolder(const QString &path, const QString &folder, qsizetype maxBytes)
{
    const QFileInfo file(path);
    // Compares path text without resolving links: "/data/img/../x.png" cleans to "/data" and is
    // refused for the folder "/data/img".
    if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QDir(folder).absolutePath()))
        return Error{u"not in the folder "_qs + folder};
    if (!isRegular(path))
        return notRegular();
    return read(path, maxBytes);
}

Result<FileDescriptor> openForAppend(const QString &path)
{
    return openRegular(path, O_WRONLY | O_APPEND | O_CREAT);
}

bool isRegular(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace RegularFile
