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
    m_nextScan.setSingleShot(true);
    connect(&m_nextScan, &QTimer::timeout, this, &Screenshots::scan);
}

namespace {

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// The closest folder at or above the path that exists; empty when none does.
QString nearestExistingFolder(QString path)
{
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            return {};
        path = parent;
    }
    return path;
}

} // namespace

QString Screenshots::wantedFolder()
{
    QString chosen = Prefs::screenshotFolder();
    if (chosen == u"~" || chosen.startsWith(u"~/"))
        chosen.replace(0, 1, QDir::homePath());
    return chosen.isEmpty() ? picturesFolder() + u"/Screenshots" : QDir::cleanPath(chosen);
}

QString Screenshots::screenshotFolder()
{
    const QString wanted = wantedFolder();
    if (QFileInfo(wanted).isDir())
        return wanted;
    const QString screenshots = picturesFolder() + u"/Screenshots";
    return QFileInfo(screenshots).isDir() ? screenshots : picturesFolder();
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

QStringList Screenshots::filesModifiedBefore(const QString &folder, const QDateTime &since)
{
    QStringList names;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (file.lastModified() < since)
            names << file.fileName();
    }
    return names;
}

void Screenshots::start()
{
    begin({});
}

void Screenshots::begin(const QDateTime &since)
{
    // The watcher may be the one whose signal brought us here (a folder that appeared):
    // deleting it inside its own signal crashes, so it goes once that signal has returned.
    if (m_source) {
        m_source->disconnect(this);
        m_source.release()->deleteLater();
    }
    m_folder.clear();
    m_candidates.clear();
    m_reading.clear();
    m_nextScan.stop();
    const int generation = ++m_generation;
    if (!Prefs::saveScreenshots())
        return;
    const QString folder = screenshotFolder();
    // A large folder on a slow disk must not hold up the app.
    QThreadPool::globalInstance()->start([folder, since, generation, watcher = QPointer<Screenshots>(this)] {
        const QStringList names = since.isValid() ? filesModifiedBefore(folder, since) : files(folder);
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
    m_watchingSince = QDateTime::currentDateTimeUtc();
    auto source = std::make_unique<QFileSystemWatcher>();
    // The wanted folder may not exist yet (GNOME makes Pictures/Screenshots at the first
    // screenshot): its nearest existing parent tells when it appears.
    const QString wanted = wantedFolder();
    for (const QString &missing : {wanted, folder}) {
        if (QFileInfo(missing).isDir())
            continue;
        if (const QString parent = nearestExistingFolder(missing); !parent.isEmpty())
            source->addPath(parent);
    }
    const bool fallingBackToPictures = wanted == picturesFolder() + u"/Screenshots" && QFileInfo(folder).isDir();
    if (!QFileInfo(wanted).isDir() && !fallingBackToPictures)
        Log::write(u"screenshots: " + wanted + u" does not exist yet; watching for it");
    connect(source.get(), &QFileSystemWatcher::directoryChanged, this, &Screenshots::folderChanged);
    if (QFileInfo(folder).isDir()) {
        if (!source->addPath(folder)) {
            Log::write(u"screenshots: cannot watch " + folder + u" (not readable?)");
            return;
        }
        Log::write(u"screenshots: watching " + QFileInfo(folder).fileName());
    }
    m_source = std::move(source);
    // What arrived between the listing and now.
    scanSoon(scanDelayMs);
}

void Screenshots::folderChanged(const QString &path)
{
    // A folder that appeared since is taken at once; what came into it meanwhile is new.
    if (screenshotFolder() != m_folder)
        return begin(m_watchingSince);
    // Every change schedules its own look, so a file still being written is seen once done.
    if (path == m_folder)
        scanSoon(scanDelayMs);
}

void Screenshots::scanSoon(int delayMs)
{
    // The earlier of two looks wins: a file being written is looked at again anyway.
    if (!m_nextScan.isActive() || m_nextScan.remainingTime() > delayMs)
        m_nextScan.start(delayMs);
}

void Screenshots::scan()
{
    if (m_folder.isEmpty() || !m_source)
        return;
    bool lookAgain = false;
    for (const QString &name : files(m_folder)) {
        if (m_seen.contains(name) || m_reading.contains(name))
            continue;
        const QString path = m_folder + u'/' + name;
        // Unmarked files stay unseen: one that gets its mark later is still taken.
        if (!isScreenshot(path))
            continue;
        const std::optional<ScreenshotFile::Stamp> stamp = ScreenshotFile::stamp(path, m_folder);
        if (!stamp) {
            m_seen.insert(name);
            m_candidates.remove(name);
            Log::write(u"screenshots: skipped " + name + u" (not a regular file)");
            continue;
        }
        // Read only once it has stopped changing: the same size and time at two looks. One
        // that never stops (a log named like a screenshot) must not keep the app awake.
        Candidate &candidate = m_candidates[name];
        if (candidate.stamp != stamp) {
            candidate.stamp = stamp;
            if (++candidate.looks > maxLooks) {
                m_seen.insert(name);
                m_candidates.remove(name);
                Log::write(u"screenshots: could not read " + name);
                continue;
            }
            lookAgain = true;
            continue;
        }
        m_reading.insert(name);
        const QString folder = m_folder;
        m_worker.async([this, path, name, folder, generation = m_generation] {
            const Decoded decoded = decode(path, folder);
            QMetaObject::invokeMethod(
                this,
                [this, name, decoded, generation] {
                    if (generation == m_generation)
                        add(name, decoded);
                },
                Qt::QueuedConnection);
        });
    }
    if (lookAgain)
        scanSoon(recheckDelayMs);
}

Screenshots::Decoded Screenshots::decode(const QString &filePath, const QString &folder)
{
    const Result<QByteArray> bytes = ScreenshotFile::read(filePath, folder, Monitor::maxImageBytes);
    if (!bytes)
        return {{}, {}, bytes.error().text, true};
    QImage image;
    if (!image.loadFromData(bytes.value()))
        return {{}, {}, u"not an image yet"_qs, false};
    QByteArray png = bytes.value();
    if (QFileInfo(filePath).suffix().compare(u"png", Qt::CaseInsensitive) != 0) {
        png.clear();
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return {{}, {}, u"cannot be stored as PNG"_qs, true};
    }
    if (png.size() > Monitor::maxImageBytes)
        return {{}, {}, u"larger than 25 MiB as PNG"_qs, true};
    return {png, image.size(), {}, false};
}

void Screenshots::add(const QString &name, const Decoded &decoded)
{
    m_reading.remove(name);
    if (!decoded.failure.isEmpty()) {
        // Written in several goes: it may decode once the writer is done.
        Candidate &candidate = m_candidates[name];
        if (!decoded.final && ++candidate.failures < readAttempts) {
            candidate.stamp.reset();
            scanSoon(recheckDelayMs);
            return;
        }
        m_seen.insert(name);
        m_candidates.remove(name);
        return Log::write(u"screenshots: could not read " + name);
    }

    Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, decoded.png, decoded.size, sourceAppId,
                           sourceName, true, QDateTime::currentDateTimeUtc());
    const Result<Store::Added> added = m_store.add(clip, decoded.png);
    if (!added) {
        // A full disk, say: the file stays a candidate, read again once the wait is over.
        Candidate &candidate = m_candidates[name];
        if (!candidate.saveFailed)
            Log::write(u"screenshot save failed: " + added.error().text + u"; trying again later");
        candidate = Candidate{};
        candidate.saveFailed = true;
        scanSoon(m_saveRetryDelayMs);
        return;
    }
    m_seen.insert(name);
    m_candidates.remove(name);
    m_store.removeFiles(added.value().removed);
    Log::write(u"screenshot saved: " + added.value().clip.summary());
    if (m_onSaved)
        m_onSaved(added.value().clip);
}
