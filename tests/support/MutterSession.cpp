/*
 * Runs mutter headless on a private message bus and types into it through its remote-desktop
 * interface. The constructor prepares folders and environment, starts the bus and then mutter,
 * waits for the Wayland socket and for the remote-desktop name, and finally warms the keyboard up.
 * Text passes from type() to press() to keysym(), which sends one D-Bus call for each key going
 * down or up. These calls share one named connection and one remote-desktop session, so the
 * connection has to stay open for as long as keys are sent.
 */
#include "MutterSession.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString remoteDesktopService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString remoteDesktopPath = QStringLiteral("/org/gnome/Mutter/RemoteDesktop");
const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
constexpr quint32 controlKeysym = 0xffe3; // Control_L
constexpr quint32 shiftKeysym = 0xffe1;   // Shift_L

} // namespace

MutterSession::MutterSession()
{
    const QString mutter = QStandardPaths::findExecutable(QStringLiteral("mutter"));
    if (mutter.isEmpty()) {
        m_why = u"mutter is not installed"_qs;
        return;
    }
    const QString runtime = m_root.filePath(u"runtime"_qs);
    const QString homeFolder = home();
    QDir().mkpath(runtime);
    QDir().mkpath(homeFolder);
    // XDG rules want the runtime folder open to its owner alone (0700).
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The process id keeps the names of test programs that run at the same time apart.
    const QString display = u"snipwell-mutter-" + QString::number(QCoreApplication::applicationPid());
    m_busAddress = u"unix:path=" + runtime + u"/bus";
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime);
    m_environment.insert(u"HOME"_qs, homeFolder);
    m_environment.insert(u"XDG_CONFIG_HOME"_qs, homeFolder + u"/.config");
    m_environment.insert(u"XDG_DATA_HOME"_qs, homeFolder + u"/.local/share");
    m_environment.insert(u"XDG_STATE_HOME"_qs, homeFolder + u"/.local/state");
    m_environment.insert(u"XDG_CACHE_HOME"_qs, homeFolder + u"/.cache");
    m_environment.insert(u"XDG_CURRENT_DESKTOP"_qs, u"GNOME"_qs);
    m_environment.insert(u"XDG_SESSION_TYPE"_qs, u"wayland"_qs);
    m_environment.insert(u"WAYLAND_DISPLAY"_qs, display);
    m_environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, m_busAddress);
    m_environment.remove(u"DISPLAY"_qs);
    // Keeps a platform forced on the test itself, offscreen for instance, from reaching programs
    // started with environment().
    m_environment.remove(u"QT_QPA_PLATFORM"_qs);

    QProcess &bus = start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--address=" + m_busAddress,
                                               u"--print-address=1"_qs});
    // The daemon writes its address to stdout when it is ready, so mutter, which needs the bus, is
    // started only after this output.
    if (!bus.waitForReadyRead(10000)) {
        m_why = u"the session bus did not start"_qs;
        return;
    }
    // A headless compositor has no screen of its own, so one virtual monitor is added for windows
    // to appear on.
    start(mutter, {u"--wayland"_qs, u"--headless"_qs, u"--no-x11"_qs, u"--virtual-monitor"_qs, u"1280x720"_qs,
                   u"--wayland-display=" + display});
    if (!waitUntil([&] { return QFileInfo::exists(runtime + u'/' + display); }, 20000)) {
        m_why = u"mutter did not start"_qs;
        return;
    }
    m_connectionName = u"mutter-session-" + display;
    QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    QDBusConnectionInterface *names = QDBusConnection(m_connectionName).interface();
    // The Wayland socket does not prove that the D-Bus side is ready, so the service's name is
    // awaited separately. A null interface means the connection failed.
    if (!names || !waitUntil([&] { return names->isServiceRegistered(remoteDesktopService).value(); }, 20000)) {
        m_why = u"mutter's remote-desktop interface did not appear on the bus"_qs;
        return;
    }
    // mutter adds the session's keyboard to the seat a moment after the session starts, and
    // drops the keys sent before: a modifier tapped until then costs nothing.
    if (!startKeyboard()) {
        m_why = u"mutter's remote desktop gave no keyboard"_qs;
        return;
    }
    // Five taps with a pause of 100 ms after each cover about half a second. The condition is
    // never true, so waitUntil() serves as a pause that still handles this process's events. The
    // results are ignored, as losing these taps is expected.
    for (int tap = 0; tap < 5; ++tap) {
        press(shiftKeysym);
        waitUntil([] { return false; }, 100);
    }
}

MutterSession::~MutterSession()
{
    // Closing the connection also ends the remote-desktop session made on it, before mutter is
    // asked to stop.
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    // Last started, first ended; the bus goes last.
    for (auto process = m_processes.rbegin(); process != m_processes.rend(); ++process) {
        (*process)->terminate();
        if (!(*process)->waitForFinished(5000)) {
            (*process)->kill();
            (*process)->waitForFinished(2000);
        }
    }
}

QString MutterSession::home() const
{
    return m_root.filePath(u"home"_qs);
}

// Starts a program with the session's environment and keeps it for the destructor to end. A failed
// launch is not reported here; callers notice that the expected output or socket is missing. The
// reference stays valid as more processes are added, because each one lives on the heap.
QProcess &MutterSession::start(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setStandardErrorFile(m_root.filePath(QFileInfo(program).fileName() + u".log"));
    process->start(program, arguments);
    process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

// Creates and starts the remote-desktop session on the first call; later calls return true at
// once. The path is stored only after Start succeeded, so a failed attempt leaves it empty and the
// next key tries again.
bool MutterSession::startKeyboard()
{
    if (!m_remoteSession.isEmpty())
        return true;
    // The session lives as long as the connection that made it: this object's.
    const QDBusConnection bus(m_connectionName);
    const QDBusMessage made = bus.call(QDBusMessage::createMethodCall(
        remoteDesktopService, remoteDesktopPath, u"org.gnome.Mutter.RemoteDesktop"_qs, u"CreateSession"_qs));
    if (made.type() != QDBusMessage::ReplyMessage || made.arguments().isEmpty())
        return false;
    // CreateSession answers with the object path of the new session, and the calls that follow are
    // addressed to that path.
    const QString path = made.arguments().constFirst().value<QDBusObjectPath>().path();
    const QDBusMessage started =
        bus.call(QDBusMessage::createMethodCall(remoteDesktopService, path, sessionInterface, u"Start"_qs));
    if (started.type() != QDBusMessage::ReplyMessage)
        return false;
    m_remoteSession = path;
    return true;
}

bool MutterSession::keysym(quint32 keysym, bool pressed)
{
    if (!startKeyboard())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(remoteDesktopService, m_remoteSession, sessionInterface,
                                                       u"NotifyKeyboardKeysym"_qs);
    // The C++ types set the D-Bus signature: quint32 and bool go out as "ub". A plain int would go
    // out as "i" and no longer match.
    call.setArguments({keysym, pressed});
    return QDBusConnection(m_connectionName).call(call).type() == QDBusMessage::ReplyMessage;
}

// Sends Ctrl down, key down, key up, Ctrl up, leaving out the Ctrl steps when it is not asked for.
// press(0x63, true) is Ctrl+C: 0xffe3 down, 0x63 down, 0x63 up, 0xffe3 up. The first refused call
// skips the rest of the key's steps.
bool MutterSession::press(quint32 sym, bool ctrl)
{
    bool sent = (!ctrl || keysym(controlKeysym, true)) && keysym(sym, true) && keysym(sym, false);
    // The release stands left of && so that it is sent even when an earlier step failed; otherwise
    // Ctrl could stay held and change the keys that follow.
    if (ctrl)
        sent = keysym(controlKeysym, false) && sent;
    return sent;
}

// Sends each character's code as its keysym, 'a' as 0x61 and '7' as 0x37, and stops at the first
// one refused, so part of the text may already have been typed. An empty text gives true.
bool MutterSession::type(const QString &text)
{
    for (const QChar character : text) {
        // Lower-case letters, digits and the space are their own keysyms.
        if (!press(character.unicode()))
            return false;
    }
    return true;
}
