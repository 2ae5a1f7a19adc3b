#include "Screenshots.h"

#include "Monitor.h"
#include "core/Log.h"
#include "core/Prefs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <sys/xattr.h>

const QString Screenshots::sourceAppId = QStringLiteral("net.brindlecove.snipwell.screenshots");
const QString Screenshots::sourceName = QStringLiteral("Screenshot");

Screenshots::Screenshots(Store &store, std::function<void(const Clip &)> onSaved, QObject *parent)
    : QObject(parent), m_store(store), m_onSaved(std::move(onSaved))
{
}

QString Screenshots::screenshotFolder()
{
    const QString chosen = Prefs::screenshotFolder();
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString screenshots = pictures + u"/Screenshots";
    return QFileInfo(screenshots).isDir() ? screenshots : pictures;
}

bool Screenshots::isScreenshot(const QString &filePath)
{
    if (QFileInfo(filePath).fileName().startsWith(u"Screenshot"))
        return true;
    const ssize_t size = getxattr(QFile::encodeName(filePath).constData(), "user.screenshot", nullptr, 0);
    return size >= 1;
}

QStringList Screenshots::files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

void Screenshots::start()
{
    m_source.reset();
    m_folder.clear();
    const int generation = ++m_generation;
    if (!Prefs::saveScreenshots())
        return;
    const QString folder = screenshotFolder();
    // A large folder on a slow disk must not hold up the app.
    QThreadPool::globalInstance()->start([folder, generation, watcher = QPointer<Screenshots>(this)] {
        const QStringList names = files(folder);
        // The pointer is only looked at on the main thread, where the watcher lives and dies.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [watcher, folder, names, generation] {
                if (watcher && generation == watcher->m_generation)
                    watcher->watch(folder, names);
            },
            Qt::QueuedConnection);
    });
}

void Screenshots::watch(const QString &folder, const QStringList &names)
{
    if (!Prefs::saveScreenshots() || m_source)
        return;
    m_folder = folder;
    m_seen = QSet<QString>(names.cbegin(), names.cend());
    auto source = std::make_unique<QFileSystemWatcher>();
    if (!source->addPath(folder)) {
        Log::write(u"screenshots: cannot watch " + folder + u" (folder access not allowed?)");
        return;
    }
    // Every change schedules its own look, so a file still being written is seen once done.
    connect(source.get(), &QFileSystemWatcher::directoryChanged, this,
            [this] { QTimer::singleShot(scanDelayMs, this, &Screenshots::scan); });
    m_source = std::move(source);
    Log::write(u"screenshots: watching " + QFileInfo(folder).fileName());
}

void Screenshots::scan()
{
    if (m_folder.isEmpty() || !m_source)
        return;
    for (const QString &name : files(m_folder)) {
        if (m_seen.contains(name))
            continue;
        const QString path = m_folder + u'/' + name;
        // Unmarked files stay unseen: one that gets its mark later is still taken.
        if (!isScreenshot(path))
            continue;
        m_seen.insert(name);
        add(path);
    }
}

void Screenshots::add(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    const QString unreadable = u"screenshots: could not read " + name;
    QFile file(filePath);
    QImage image;
    if (!file.open(QIODevice::ReadOnly))
        return Log::write(unreadable);
    QByteArray png = file.readAll();
    if (!image.loadFromData(png))
        return Log::write(unreadable);
    if (QFileInfo(filePath).suffix().compare(u"png", Qt::CaseInsensitive) != 0) {
        png.clear();
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return Log::write(unreadable);
    }
    if (png.size() > Monitor::maxImageBytes)
        return Log::write(unreadable);

    Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, image.size(), sourceAppId, sourceName,
                           true, QDateTime::currentDateTimeUtc());
    const Result<Store::Added> added = m_store.add(clip, png);
    if (!added)
        return Log::write(u"screenshot save failed: " + added.error().text);
    m_store.removeFiles(added.value().removed);
    Log::write(u"screenshot saved: " + added.value().clip.summary());
    if (m_onSaved)
        m_onSaved(added.value().clip);
}
