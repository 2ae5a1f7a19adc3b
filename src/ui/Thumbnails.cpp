#include "Thumbnails.h"

#include "core/RegularFile.h"
#include "store/Store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

namespace {

QString cacheKey(const QString &path, QSize bound)
{
    return path + u'@' + QString::number(bound.width()) + u'x' + QString::number(bound.height());
}

int costOf(const QImage &image)
{
    // A file without a thumbnail still takes a slot, so it is not decoded again and again.
    return std::max(1, int(image.sizeInBytes() / 1024));
}

} // namespace

Thumbnails::Thumbnails(QObject *parent) : QObject(parent), m_pool(new QThreadPool(this))
{
    // One decoder: thumbnails are background work and must not starve the app.
    m_pool->setMaxThreadCount(1);
    m_cache.setMaxCost(int(cacheBytes / 1024));
}

Thumbnails &Thumbnails::shared()
{
    static Thumbnails *thumbnails = new Thumbnails(qApp);
    return *thumbnails;
}

QImage Thumbnails::image(const QString &path, QSize bound)
{
    const QString key = cacheKey(path, bound);
    if (const QImage *cached = m_cache.object(key))
        return *cached;
    if (m_decoding.contains(key))
        return {};
    m_decoding.insert(key);
    QPointer<Thumbnails> self(this);
    m_pool->start([self, path, bound, key] {
        QImage decoded = decode(path, bound);
        QMetaObject::invokeMethod(qApp, [self, path, key, decoded = std::move(decoded)] {
            if (!self)
                return;
            self->m_decoding.remove(key);
            self->m_cache.insert(key, new QImage(decoded), costOf(decoded));
            emit self->ready(path);
        });
    });
    return {};
}

QImage Thumbnails::decode(const QString &path, QSize bound)
{
    // Read through the bounded reader, so a FIFO or a device in place of an image cannot
    // hang or flood the thumbnail thread.
    const Result<QByteArray> bytes = RegularFile::read(path, Store::maxImageBytes);
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes.value());
    QImageReader reader(&buffer);
    const QSize stored = reader.size();
    if (!stored.isValid() || bound.isEmpty())
        return {};
    // Formats that can decode at a smaller size do so; the others are scaled after reading.
    const QSize shown = stored.width() <= bound.width() && stored.height() <= bound.height()
                            ? stored
                            : stored.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.size() == shown ? image : image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

qsizetype Thumbnails::cachedBytes() const
{
    qsizetype bytes = 0;
    for (const QString &key : m_cache.keys())
        bytes += m_cache.object(key)->sizeInBytes();
    return bytes;
}

void Thumbnails::waitForDecodes()
{
    m_pool->waitForDone();
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
}
