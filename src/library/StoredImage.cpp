#include "StoredImage.h"

#include "core/FileDescriptor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Error systemError()
{
    return Error{QString::fromLocal8Bit(std::strerror(errno))};
}

Error tooLong()
{
    return Error{u"larger than "_qs + QString::number(StoredImage::maxBytes) + u" bytes"};
}

} // namespace

namespace StoredImage {

Result<QByteArray> read(const QString &path, const QString &blobsDirectory)
{
    // A stored name never names another folder; a link to one would lead out of it.
    const QString folder = QFileInfo(path).absolutePath();
    const QString blobs = QFileInfo(blobsDirectory).canonicalFilePath();
    if (blobs.isEmpty() || QFileInfo(folder).canonicalFilePath() != blobs)
        return Error{u"not in the image folder"_qs};
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        return systemError();
    if (!S_ISREG(entry.st_mode))
        return Error{u"not a regular file"_qs};
    // Swapped for a FIFO or a link since the look: not followed, and opening cannot block.
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!fd.isValid() || ::fstat(fd.get(), &status) != 0)
        return systemError();
    if (!S_ISREG(status.st_mode))
        return Error{u"not a regular file"_qs};
    if (status.st_size > maxBytes)
        return tooLong();
    // One byte more than the size said, to notice a file that grew since.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes)
                return tooLong();
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t count = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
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

Result<Shown> decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The reader refuses images above its limit with nothing but an empty image: say so.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
        return Shown{{}, u"This image is too large to show"_qs};
    QImage image = reader.read();
    if (image.isNull())
        return Error{reader.errorString()};
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Shown{std::move(image), {}};
}

Result<Shown> load(const QString &path, const QString &blobsDirectory)
{
    const Result<QByteArray> bytes = read(path, blobsDirectory);
    if (!bytes)
        return bytes.error();
    return decode(bytes.value());
}

} // namespace StoredImage
