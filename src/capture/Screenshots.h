#pragma once

#include "store/Store.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

// Imports the screenshots the desktop saves as files. Watches the screenshot folder; a new
// image file whose name starts with "Screenshot" (GNOME, KDE, Xfce) or that carries the
// extended attribute user.screenshot becomes an image clip marked as a screenshot. Files
// present when watching began are never imported. Switched by "saveScreenshots". Main
// thread only; the folder is first listed in the background.
class Screenshots : public QObject {
    Q_OBJECT
public:
    // The source of every screenshot clip.
    static const QString sourceAppId;
    static const QString sourceName; // "Screenshot"

    // How long after a change in the folder it is looked at (the file is being written).
    static constexpr int scanDelayMs = 600;

    Screenshots(Store &store, std::function<void(const Clip &)> onSaved, QObject *parent = nullptr);

    // (Re)starts watching with a fresh snapshot of the folder, or stops when the preference
    // is off. Called at launch and whenever the preference changes.
    void start();

    // The preference "screenshotFolder" when it names a folder, else Pictures/Screenshots
    // when it exists, else the Pictures folder.
    static QString screenshotFolder();

    // Whether the file is marked as a screenshot by its name or its extended attribute.
    static bool isScreenshot(const QString &filePath);

    // The folder watched now; empty when not watching.
    QString folder() const { return m_folder; }

private:
    void watch(const QString &folder, const QStringList &names);
    void scan();
    void add(const QString &filePath);
    static QStringList files(const QString &folder);

    Store &m_store;
    std::function<void(const Clip &)> m_onSaved;
    std::unique_ptr<QFileSystemWatcher> m_source;
    QString m_folder;
    QSet<QString> m_seen;
    int m_generation = 0; // the start() a background listing belongs to
};
