/*
 * Reads an image file within a size bound and decodes it from memory; load() chains the two steps
 * and passes on the first error. An image too large to decode is a successful result with a
 * message, not an error.
 */
#include "StoredImage.h"

#include "core/RegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

namespace StoredImage {

Result<QByteArray> read(const QString &path, const QString &blobsDirectory)
{
    return RegularFile::readInFolder(path, blobsDirectory, maxBytes);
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
    // Counts four bytes a pixel, in 64 bits so the product cannot overflow. A limit of 0 means
    // none.
    if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
        return Shown{{}, QCoreApplication::translate("StoredImage", "This image is too large to show")};
    QImage image = reader.read();
    if (image.isNull())
        return Error{reader.errorString()};
    // Keeps the proportions: 8192 x 2048 becomes 4096 x 1024.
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
