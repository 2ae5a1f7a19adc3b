#pragma once

#include "ScreenshotFile.h"
#include "core/SerialQueue.h"
#include "store/Store.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

// Imports the screenshots the desktop saves as files. Watches the screenshot folder; a new
// regular image file whose name starts with "Screenshot" (GNOME, KDE, Xfce) or that carries
// the extended attribute user.screenshot becomes an image clip marked as a screenshot, once
// it has stopped changing. Files present when watching began are never imported; a file the
// store could not save (a full disk) is tried again later. A folder that does not exist yet
// is waited for: its nearest existing parent is watched, and the folder taken once it
// appears. Switched by "saveScreenshots". Main thread only; the folder is first listed in
// the background and files are read and decoded on the watcher's own worker.
class Screenshots : public QObject {
    Q_OBJECT
public:
    // The source of every screenshot clip.
    static const QString sourceAppId;
    static const QString sourceName; // "Screenshot"

    // How long after a change in the folder it is looked at (the file is being written).
    static constexpr int scanDelayMs = 600;
    // How long until a file that was still changing, or did not decode, is looked at again.
    static constexpr int recheckDelayMs = 300;
    // How often a file that does not decode is tried before it is given up.
    static constexpr int readAttempts = 3;
    // How many looks a file that keeps changing gets (a minute) before it is given up.
    static constexpr int maxLooks = 200;
    // How long until a screenshot the store could not save is tried again.
    static constexpr int saveRetryDelayMs = 30000;

    Screenshots(Store &store, std::function<void(const Clip &)> onSaved, QObject *parent = nullptr);

    // (Re)starts watching with a fresh snapshot of the folder, or stops when the preference
    // is off. Called at launch and whenever the preference changes.
    void start();

    // The preference "screenshotFolder" ("~" standing for the home folder) when it names a
    // folder, else Pictures/Screenshots when it exists, else the Pictures folder.
    static QString screenshotFolder();

    // Whether the file is marked as a screenshot by its name or its extended attribute.
    static bool isScreenshot(const QString &filePath);

    // The folder watched now; empty when not watching.
    QString folder() const { return m_folder; }

    // Shortens the wait before a failed save is tried again (tests).
    void setSaveRetryDelay(int ms) { m_saveRetryDelayMs = ms; }

private:
    // A marked file not imported yet: how it looked last, and its failed reads.
    struct Candidate {
        std::optional<ScreenshotFile::Stamp> stamp;
        int looks = 0;
        int failures = 0;
        bool saveFailed = false; // the store refused it: tried again, logged once
    };
    // A file read and decoded on the worker: its PNG bytes and size, or why not.
    struct Decoded {
        QByteArray png;
        QSize size;
        QString failure; // empty on success
        bool final = false; // a failure that trying again cannot mend
    };

    // Starts watching the folder, with the files listed in the background before it (those
    // modified before `since`, when valid: the folder appeared while watching) as seen.
    void begin(const QDateTime &since);
    void watch(const QString &folder, const QStringList &names);
    void folderChanged(const QString &path);
    // The folder the user wants: the preference when set, else Pictures/Screenshots.
    static QString wantedFolder();
    void scan();
    void scanSoon(int delayMs);
    static Decoded decode(const QString &filePath, const QString &folder);
    void add(const QString &name, const Decoded &decoded);
    static QStringList files(const QString &folder);
    static QStringList filesModifiedBefore(const QString &folder, const QDateTime &since);

    Store &m_store;
    std::function<void(const Clip &)> m_onSaved;
    std::unique_ptr<QFileSystemWatcher> m_source;
    QString m_folder;
    QSet<QString> m_seen;
    QHash<QString, Candidate> m_candidates;
    QSet<QString> m_reading; // on the worker now
    QTimer m_nextScan;
    QDateTime m_watchingSince;
    int m_saveRetryDelayMs = saveRetryDelayMs;
    int m_generation = 0; // the start() a background listing or a read belongs to
    SerialQueue m_worker{SerialQueue::Priority::utility}; // last: joined before the members its tasks use go away
};
