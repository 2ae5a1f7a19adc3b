/*
 * Runs sway without a screen, on its own message bus, and lets a test start programs inside that
 * session. The constructor hands the folders to the session's user, writes the configuration,
 * starts the bus, then sway, and finds the sockets sway has opened. environment() grows along the
 * way: the bus address, the display and the sway socket join it as they become known, so programs
 * belong after construction. start() applies that environment and user to a program, run() adds
 * input, a timeout and the collected output, and writeFile() and focusedAppId() build on run().
 */
#include "SwaySession.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <unistd.h>

namespace {

constexpr uid_t sessionUser = 65534; // nobody

bool asRoot()
{
    return ::geteuid() == 0;
}

// The program and arguments that run the program as the session's user.
std::pair<QString, QStringList> asSessionUser(const QString &program, const QStringList &arguments)
{
    if (!asRoot())
        return {program, arguments};
    const QString id = QString::number(sessionUser);
    // As root, "sway -c FILE" becomes "setpriv --reuid=65534 --regid=65534 --clear-groups -- sway
    // -c FILE". The "--" keeps the program's own options from being read as setpriv's. setpriv
    // replaces itself with the program, so terminate() on the QProcess reaches the program
    // directly.
    return {u"setpriv"_qs,
            QStringList{u"--reuid="_qs + id, u"--regid="_qs + id, u"--clear-groups"_qs, u"--"_qs, program} + arguments};
}

// A QTemporaryDir is open to its creator alone, so without the change of owner the session's user
// could not enter it. Not being root, there is nothing to change and the answer is true.
bool giveToSessionUser(const QString &path)
{
    return !asRoot() || ::chown(QFile::encodeName(path).constData(), sessionUser, sessionUser) == 0;
}

// The focused node of sway's tree, depth first.
std::optional<QJsonObject> focusedNode(const QJsonObject &node)
{
    if (node.value(u"focused"_qs).toBool())
        return node;
    // sway lists floating windows apart from tiled ones, so both arrays have to be searched.
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1StringView(children)).toArray()) {
            if (std::optional<QJsonObject> found = focusedNode(child.toObject()))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

SwaySession::SwaySession(const QStringList &configLines)
{
    if (!m_runtime.isValid() || !m_home.isValid() || !giveToSessionUser(m_runtime.path()) ||
        !giveToSessionUser(m_home.path())) {
        m_failure = u"no private folders for the session"_qs;
        return;
    }
    QFile config(m_home.path() + u"/sway.conf");
    if (!config.open(QIODevice::WriteOnly)) {
        m_failure = u"cannot write sway's configuration"_qs;
        return;
    }
    // HEADLESS-1 is the name of the first headless output, the one that WLR_HEADLESS_OUTPUTS asks
    // for below.
    config.write("xwayland disable\noutput HEADLESS-1 resolution 1280x720\n");
    config.write(configLines.join(u'\n').toUtf8() + '\n');
    config.close();

    // Bus address, display and sway socket are still empty here, so this holds only the fixed
    // entries.
    QProcessEnvironment swayEnvironment = environment();
    swayEnvironment.remove(u"WAYLAND_DISPLAY"_qs);
    // These make sway run without hardware: no real screen, no input devices needed, and drawing
    // in software instead of on a GPU.
    swayEnvironment.insert(u"WLR_BACKENDS"_qs, u"headless"_qs);
    swayEnvironment.insert(u"WLR_LIBINPUT_NO_DEVICES"_qs, u"1"_qs);
    swayEnvironment.insert(u"WLR_RENDERER"_qs, u"pixman"_qs);
    swayEnvironment.insert(u"WLR_HEADLESS_OUTPUTS"_qs, u"1"_qs);
    m_bus.setProcessEnvironment(swayEnvironment);
    const QString busPath = m_runtime.path() + u"/bus";
    const auto [busProgram, busArguments] =
        asSessionUser(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--address=unix:path="_qs + busPath,
                                          u"--print-address=1"_qs});
    m_bus.start(busProgram, busArguments);
    if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(10000)) {
        m_failure = u"the session bus did not start"_qs;
        return;
    }
    // The printed address is taken rather than the one passed in, because the daemon adds its
    // unique id to it.
    m_busAddress = QString::fromUtf8(m_bus.readLine().trimmed());

    swayEnvironment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, m_busAddress);
    m_sway.setProcessEnvironment(swayEnvironment);
    // Sends stderr to the same log as stdout, so that the failure message below can quote it.
    m_sway.setProcessChannelMode(QProcess::MergedChannels);
    m_sway.setStandardOutputFile(m_home.path() + u"/sway.log");
    const auto [swayProgram, swayArguments] = asSessionUser(u"sway"_qs, {u"-c"_qs, config.fileName()});
    m_sway.start(swayProgram, swayArguments);
    if (!m_sway.waitForStarted(5000)) {
        m_failure = u"sway did not start (is it installed?)"_qs;
        return;
    }
    // sway names its sockets itself, in the private runtime folder: the compositor's and the
    // one swaymsg talks to.
    const bool listening = waitUntil(
        [this] {
            const QDir runtime(m_runtime.path());
            // Sockets are not regular files; QDir::System is what makes the listing include them.
            for (const QString &socket : runtime.entryList({u"wayland-*"_qs}, QDir::System)) {
                if (!socket.endsWith(u".lock"))
                    m_waylandDisplay = socket;
            }
            for (const QString &socket : runtime.entryList({u"sway-ipc.*.sock"_qs}, QDir::System))
                m_swaySocket = runtime.filePath(socket);
            // Also stops when sway has exited, so that a bad configuration fails at once instead
            // of after ten seconds. That is why both names are checked again after the wait.
            return (!m_waylandDisplay.isEmpty() && !m_swaySocket.isEmpty()) || m_sway.state() == QProcess::NotRunning;
        },
        10000);
    if (!listening || m_waylandDisplay.isEmpty() || m_swaySocket.isEmpty()) {
        QFile log(m_home.path() + u"/sway.log");
        m_failure = u"sway did not open its socket: "_qs +
                    (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000)) : QString());
        return;
    }
    // A socket file can exist before sway serves it, so swaymsg is repeated until it succeeds
    // once.
    if (!waitUntil([this] { return run(u"swaymsg"_qs, {u"-t"_qs, u"get_version"_qs}).has_value(); }, 10000))
        m_failure = u"sway does not answer swaymsg"_qs;
}

SwaySession::~SwaySession()
{
    // sway goes first, as it is a client of the bus. Processes that never started are skipped, so
    // this also works after a failed construction.
    for (QProcess *process : {&m_sway, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        // Returns at once when the process has already ended; after a kill it reaps it.
        process->waitForFinished(5000);
    }
}

// Built from nothing rather than from the test's environment, so that no DISPLAY or other setting
// of the desktop outside leaks in.
QProcessEnvironment SwaySession::environment() const
{
    QProcessEnvironment environment;
    environment.insert(u"PATH"_qs, u"/usr/local/bin:/usr/bin:/bin"_qs);
    environment.insert(u"LANG"_qs, u"C.UTF-8"_qs);
    environment.insert(u"HOME"_qs, m_home.path());
    environment.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime.path());
    environment.insert(u"XDG_CONFIG_HOME"_qs, m_home.path() + u"/.config"_qs);
    environment.insert(u"XDG_DATA_HOME"_qs, m_home.path() + u"/.local/share"_qs);
    environment.insert(u"XDG_STATE_HOME"_qs, m_home.path() + u"/.local/state"_qs);
    environment.insert(u"XDG_CACHE_HOME"_qs, m_home.path() + u"/.cache"_qs);
    if (!m_busAddress.isEmpty())
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, m_busAddress);
    if (!m_waylandDisplay.isEmpty())
        environment.insert(u"WAYLAND_DISPLAY"_qs, m_waylandDisplay);
    if (!m_swaySocket.isEmpty())
        environment.insert(u"SWAYSOCK"_qs, m_swaySocket);
    return environment;
}

void SwaySession::start(QProcess &process, const QString &program, const QStringList &arguments) const
{
    // An environment that the caller has set is kept whole, so one with extra variables should be
    // built from environment().
    if (process.processEnvironment().isEmpty())
        process.setProcessEnvironment(environment());
    const auto [asUser, asUserArguments] = asSessionUser(program, arguments);
    process.start(asUser, asUserArguments);
}

// Gives the program's stdout, or nothing when it did not start, ran past the timeout, crashed or
// exited with another code than 0. A present but empty result means success without output.
std::optional<QByteArray> SwaySession::run(const QString &program, const QStringList &arguments,
                                           const QByteArray &input, int timeoutMs) const
{
    QProcess process;
    start(process, program, arguments);
    if (!process.waitForStarted(5000))
        return std::nullopt;
    process.write(input);
    // Programs that read stdin to its end, such as cat, would otherwise never finish.
    process.closeWriteChannel();
    // Unlike waitForFinished(), this keeps handling events, so the program can wait for something
    // this process provides, such as clipboard data.
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The path is passed as the script's $1 instead of being pasted into it, so spaces and quotes in
// it need no escaping; the second "sh" only fills $0. The bytes arrive through stdin.
bool SwaySession::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    // Written by the session's user, so that the session's programs may change it.
    return run(u"sh"_qs, {u"-c"_qs, u"mkdir -p \"$(dirname \"$1\")\" && cat >\"$1\""_qs, u"sh"_qs, home() + u'/' + relativePath},
               bytes)
        .has_value();
}

QString SwaySession::focusedAppId() const
{
    const std::optional<QByteArray> tree = run(u"swaymsg"_qs, {u"-r"_qs, u"-t"_qs, u"get_tree"_qs});
    if (!tree)
        return {};
    const std::optional<QJsonObject> focused = focusedNode(QJsonDocument::fromJson(*tree).object());
    // Also empty when the focused node has no app_id, for example a workspace without windows.
    return focused ? focused->value(u"app_id"_qs).toString() : QString();
}
