#include "PrefsWatcher.h"

#include "Defaults.h"
#include "PrivateFiles.h"

#include <QFileInfo>

namespace {

constexpr int settleMs = 100;

} // namespace

PrefsWatcher::PrefsWatcher(Defaults &defaults, QObject *parent) : QObject(parent), m_defaults(defaults)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &PrefsWatcher::reread);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    watch();
}

void PrefsWatcher::watch()
{
    // The folder tells of the file being created, replaced or deleted; the file itself of
    // writes in place. A replaced file drops out of the watch, so it is added again.
    const QString file = m_defaults.filePath();
    const QString folder = QFileInfo(file).absolutePath();
    PrivateFiles::makeFolder(folder);
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(file) && !m_watcher.files().contains(file))
        m_watcher.addPath(file);
}

void PrefsWatcher::reread()
{
    watch();
    m_defaults.sync();
    // Also what a write or sync of this process took in since the last look.
    const QStringList keys = m_defaults.takeChangesFromOutside();
    if (!keys.isEmpty())
        emit changed(keys);
}
