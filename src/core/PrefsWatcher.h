#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class Defaults;

// Keeps this process's preferences in step with the file when another process (the MCP
// server, a second app, the user's editor) writes it: the file is re-read after every
// change, so later reads see the new values, and changed() names the keys that differ.
// The watch survives the file being replaced (as atomic saves do), deleted and created.
// This process's own writes emit nothing. Main thread.
class PrefsWatcher : public QObject {
    Q_OBJECT
public:
    // Watches the file of `defaults`, which must outlive the watcher.
    explicit PrefsWatcher(Defaults &defaults, QObject *parent = nullptr);

signals:
    // The keys another program added, removed or changed, sorted; never empty. Windows
    // showing preferences redraw on it.
    void changed(const QStringList &keys);

private:
    void watch();
    void reread();

    Defaults &m_defaults;
    QFileSystemWatcher m_watcher;
    // Collects the bursts of events one save makes (and waits out an editor's write).
    QTimer m_settle;
};
