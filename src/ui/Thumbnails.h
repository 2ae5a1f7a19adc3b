#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

class QThreadPool;

// Image clips' thumbnails, shared by every list of clips. A thumbnail is decoded off the
// main thread at the size it is shown (a 4K screenshot drawn 60 pixels wide is never held
// at 4K) and kept in a cache bounded by its bytes; a view asks, draws nothing yet, and
// repaints when ready() names the file. A file that does not decode stays without a
// thumbnail. Main thread only, except the decoding itself.
class Thumbnails : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype cacheBytes = 32 * 1024 * 1024;

    static Thumbnails &shared();

    // The thumbnail of the image file scaled to fit inside bound (device pixels, aspect
    // kept, never enlarged). Null while it is being decoded (ready() follows) and for a
    // file that cannot be decoded.
    QImage image(const QString &path, QSize bound);

    // The image file scaled to fit inside bound; null when it cannot be decoded. Any thread.
    static QImage decode(const QString &path, QSize bound);

    // Bytes held by the cached thumbnails now.
    qsizetype cachedBytes() const;

    // Blocks until the decodes under way have finished (tests and benchmarks).
    void waitForDecodes();

signals:
    void ready(const QString &path);

private:
    explicit Thumbnails(QObject *parent = nullptr);

    QThreadPool *m_pool;
    QCache<QString, QImage> m_cache; // cost in KiB
    QSet<QString> m_decoding;
};
