/*
 * Builds a private KDE session out of child processes, in dependency order: the message bus, then
 * KWin, then the KDE portal backend, then the portal front end. They share one environment, which
 * has to be complete before the first of them starts, and one temporary folder for sockets, logs
 * and the home. After each start the constructor waits for a sign of life (output, a socket, a bus
 * name); the first that stays away leaves its reason in m_why and ends the construction there. The
 * destructor copes with such a half-built session, as it ends whatever did get started.
 */
#include "KdeSession.h"

#include "TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <QCoreApplication>

namespace {

const QString kdePortalBackend = QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde");
const QString portalFrontEnd = QStringLiteral("/usr/libexec/xdg-desktop-portal");

} // namespace

KdeSession::KdeSession(const QMap<QString, QByteArray> &applications)
{
    const QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    for (const QString &needed : {kwin, kdePortalBackend, portalFrontEnd}) {
        if (needed.isEmpty() || !QFileInfo(needed).isExecutable()) {
            // findExecutable gives an empty path when kwin_wayland is not found, so the message
            // has to supply the name itself.
            m_why = u"not installed: " + (needed.isEmpty() ? u"kwin_wayland"_qs : needed);
            return;
        }
    }
    const QString runtime = m_root.filePath(u"runtime"_qs);
    const QString home = m_root.filePath(u"home"_qs);
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    // The runtime folder must belong to its user alone (mode 0700), as the XDG base directory
    // rules demand.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The copy takes the content and the permission bits but not the extended attributes, which is
    // where Linux keeps a file capability.
    const QString kwinCopy = m_root.filePath(u"kwin_wayland"_qs);
    QFile::copy(kwin, kwinCopy);

    m_display = u"snipwell-kde-" + QString::number(QCoreApplication::applicationPid());
    m_busAddress = u"unix:path=" + runtime + u"/bus";
    // Starts from the test's own environment: whatever is not replaced or removed below reaches
    // the session's programs.
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime);
    m_environment.insert(u"HOME"_qs, home);
    m_environment.insert(u"XDG_CONFIG_HOME"_qs, home + u"/.config");
    m_environment.insert(u"XDG_DATA_HOME"_qs, home + u"/.local/share");
    m_environment.insert(u"XDG_STATE_HOME"_qs, home + u"/.local/state");
    m_environment.insert(u"XDG_CACHE_HOME"_qs, home + u"/.cache");
    // KWin looks a client's program up among the installed entries (in a cache it builds in
    // XDG_CACHE_HOME on first use), so the session's own come first.
    const QString applicationsDir = m_root.filePath(u"share/applications"_qs);
    QDir().mkpath(applicationsDir);
    for (auto entry = applications.cbegin(); entry != applications.cend(); ++entry) {
        QFile file(applicationsDir + u'/' + entry.key());
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.value()) != entry.value().size()) {
            m_why = u"could not write " + file.fileName();
            return;
        }
    }
    // Setting the variable switches off the default that applies when it is unset, so the default
    // is spelled out here: with nothing set, the result is the session's share folder, then
    // /usr/local/share, then /usr/share.
    const QString systemData = m_environment.value(u"XDG_DATA_DIRS"_qs);
    m_environment.insert(u"XDG_DATA_DIRS"_qs,
                         m_root.filePath(u"share"_qs) + u':'
                             + (systemData.isEmpty() ? u"/usr/local/share:/usr/share"_qs : systemData));
    m_environment.insert(u"XDG_CURRENT_DESKTOP"_qs, u"KDE"_qs);
    m_environment.insert(u"XDG_SESSION_TYPE"_qs, u"wayland"_qs);
    m_environment.insert(u"WAYLAND_DISPLAY"_qs, m_display);
    m_environment.insert(u"QT_QPA_PLATFORM"_qs, u"wayland"_qs);
    m_environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, m_busAddress);
    m_environment.remove(u"DISPLAY"_qs);

    // Services the bus starts on demand inherit its environment.
    QProcess &bus = start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--address=" + m_busAddress,
                                               u"--print-address=1"_qs});
    // The daemon prints its address on stdout once it listens, so the first output means that
    // clients can connect. The text itself is not read, as the address was chosen above.
    if (!bus.waitForReadyRead(10000)) {
        m_why = u"the session bus did not start"_qs;
        return;
    }
    start(kwinCopy, {u"--virtual"_qs, u"--socket"_qs, m_display, u"--width"_qs, u"1280"_qs, u"--height"_qs,
                     u"720"_qs, u"--no-lockscreen"_qs});
    const QString socket = runtime + u'/' + m_display;
    // start() does not report a program that failed to launch; it shows up here, as a socket that
    // never appears.
    if (!waitUntil([&] { return QFileInfo::exists(socket); }, 20000)) {
        m_why = u"KWin did not start"_qs;
        return;
    }
    // The front end offers only the interfaces whose backend answered when it started.
    start(kdePortalBackend, {});
    if (!waitForBusName(u"org.freedesktop.impl.portal.desktop.kde"_qs, 20000)) {
        m_why = u"KDE's portal backend did not start"_qs;
        return;
    }
    start(portalFrontEnd, {});
    if (!waitForBusName(u"org.freedesktop.portal.Desktop"_qs, 20000))
        m_why = u"the portal did not start"_qs;
}

KdeSession::~KdeSession()
{
    // The name is still empty when construction stopped before the first wait for a bus name.
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    // Last started, first ended; the bus goes last.
    for (auto process = m_processes.rbegin(); process != m_processes.rend(); ++process) {
        (*process)->terminate();
        // Each process gets five seconds to end after the polite request, then is killed and
        // reaped.
        if (!(*process)->waitForFinished(5000)) {
            (*process)->kill();
            (*process)->waitForFinished(2000);
        }
    }
    // The bus started the document portal, which mounts a FUSE folder in the runtime folder;
    // it goes with the bus, a moment later, and the folder can be removed only then.
    const QString documents = m_root.filePath(u"runtime/doc"_qs);
    // rootPath() is the mount point that holds the path: the folder itself while the mount is
    // there, something else afterwards. The wait has to be in this body, because m_root deletes
    // its folder when the members are destroyed, right after it.
    waitUntil([&] { return QStorageInfo(documents).rootPath() != documents; }, 5000);
}

// Looks the connection up by name, so it is usable only once waitForBusName() has opened it.
QDBusConnection KdeSession::bus() const
{
    return QDBusConnection(m_connectionName);
}

// Launches a program in the session's environment, with its stderr in a log named after it
// (kwin_wayland.log) in the session's folder; stdout stays readable through the returned process.
// The reference survives later calls, since the vector holds pointers and growing it does not move
// the processes.
QProcess &KdeSession::start(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(m_root.filePath(QFileInfo(program).fileName() + u".log"));
    process->start(program, arguments);
    process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

// The first call opens the connection that later calls and bus() share, so the bus must be
// listening by then. Without a connection interface() is null and the answer is false at once,
// with no wait.
bool KdeSession::waitForBusName(const QString &name, int timeoutMs)
{
    if (m_connectionName.isEmpty()) {
        m_connectionName = u"kde-session-" + m_display;
        QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    }
    QDBusConnectionInterface *names = bus().interface();
    return names && waitUntil([&] { return names->isServiceRegistered(name).value(); }, timeoutMs);
}
