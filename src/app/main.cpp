// snipwell: the mode switch. A first argument that names a command (`list`, `add`, ...) runs
// the command line; `--mcp` anywhere among the arguments makes this process the MCP server
// for an AI tool; `--serve-clipboard` is the helper that owns clipboard content the MCP
// server put there; `--read-images` is the worker that reads text in images for the app.
// Otherwise it is the tray app, once per user session: a second start hands `--library` or
// `--settings` (or, with neither, the Library) to the running one and ends.
#include "AppDelegate.h"
#include "PortalShortcuts.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Translations.h"
#include "mcp/MCPServer.h"
#include "platform/DesktopRoutes.h"
#include "platform/Services.h"
#include "platform/linux/ClipboardServer.h"
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DetachedClipboard.h"
#include "platform/linux/FeedUpdater.h"
#include "platform/linux/ImageReadingWorker.h"
#include "platform/linux/LocalLanguageModel.h"
#include "platform/linux/QtAlerts.h"
#include "platform/linux/QtAlertSound.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/WorkerTextRecognizer.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XcbClipboardManager.h"
#include "platform/linux/XcbClipboardReader.h"
#include "platform/linux/XcbHotKeyService.h"
#include "platform/linux/XcbPanelHost.h"
#include "platform/linux/XcbWindowActivation.h"
#include "platform/linux/XdgAutostart.h"
#include "platform/linux/XTestKeyPoster.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/wayland/DataControlClipboard.h"
#include "platform/wayland/FakeInputPoster.h"
#include "platform/wayland/LayerShellPanelHost.h"
#include "platform/wayland/RemoteDesktopPoster.h"
#include "platform/wayland/ToplevelWorkspace.h"
#include "platform/wayland/VirtualKeyboardPoster.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandKeyboardLayout.h"
#include "platform/wayland/WaylandRoutes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool hasArgument(int argc, char **argv, const char *wanted)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], wanted) == 0)
            return true;
    }
    return false;
}

int serveMCP(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DBusChangeNotifier notifier;
    DetachedClipboard clipboard(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    return MCPServer::run(&notifier, &clipboard);
}

// What this start asks of the tray app: "library", "settings" or nothing in particular.
QString request(int argc, char **argv)
{
    if (hasArgument(argc, argv, "--library"))
        return u"library"_qs;
    if (hasArgument(argc, argv, "--settings"))
        return u"settings"_qs;
    return {};
}

// The running app as the command line reaches it: over the session bus.
class BusInstance : public RunningInstance {
public:
    Reply deliver(const QString &verb, const QStringList &arguments) override
    {
        const SingleInstance::Delivery delivery = SingleInstance::deliver(verb, arguments);
        switch (delivery.status) {
        case SingleInstance::Delivery::Status::done:
            return {};
        case SingleInstance::Delivery::Status::refused:
            return {Reply::Status::refused, delivery.message};
        case SingleInstance::Delivery::Status::absent:
            return {Reply::Status::absent, delivery.message};
        }
        return {Reply::Status::refused, delivery.message};
    }
};

int runCommandLine(int argc, char **argv)
{
    SessionBus::preventAutolaunch();
    QCoreApplication app(argc, argv);
    Translations::installForUser();
    QFile in, out, err;
    in.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    out.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    DBusChangeNotifier notifier;
    BusInstance instance;
    CommandLine commandLine({in, out, err, ::isatty(STDOUT_FILENO) == 1},
                            {.openStore = [] { return Store::open(Store::defaultDirectory(), Prefs::retentionLimit()); },
                             .instance = &instance,
                             .notifier = &notifier});
    const int status = commandLine.run(app.arguments().mid(1));
    if (!out.flush())
        return Commands::refused;
    return status;
}

// What an app command from the command line does in the running app; why it could not,
// or empty when done.
QString runCommand(AppDelegate &delegate, const QString &verb, const QStringList &arguments)
{
    Log::write(u"the command line asked for " + SingleInstance::forLog(verb));
    if (verb == u"island") {
        delegate.toggleIsland();
    } else if (verb == u"quick-paste") {
        bool valid = false;
        const int n = arguments.value(0).toInt(&valid);
        if (!valid || n < 1 || n > 5)
            return u"quick paste takes a number from 1 to 5"_qs;
        delegate.quickPaste(n);
    } else if (verb == u"paste-next") {
        delegate.pasteNextInQueue();
    } else if (verb == u"library") {
        delegate.openLibrary();
    } else if (verb == u"settings") {
        delegate.openSettings();
    } else if (verb == u"copy" || verb == u"paste") {
        const Result<std::optional<Clip>> clip = delegate.store()->clip(arguments.value(0));
        if (!clip)
            return clip.error().text;
        if (!clip.value())
            return u"there is no clip with the id " + SingleInstance::forLog(arguments.value(0));
        if (verb == u"copy")
            delegate.monitor()->write(*clip.value());
        else
            delegate.paste(*clip.value());
    } else {
        return u"this Snipwell does not know the command " + SingleInstance::forLog(verb);
    }
    return {};
}

// The session ending (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) quits as "Quit Snipwell" does, so
// the quit work runs. A signal handler may only write to a pipe; the event loop reads it.
int quitSignalPipe[2] = {-1, -1};

void noteQuitSignal(int signal)
{
    const char number = char(signal);
    (void)!::write(quitSignalPipe[1], &number, 1);
}

void quitOnSessionSignals(QCoreApplication &app)
{
    if (::pipe2(quitSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return Log::write(u"could not watch for the session's end: " + qt_error_string(errno));
    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    auto *notifier = new QSocketNotifier(quitSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char number = 0;
        while (::read(quitSignalPipe[0], &number, 1) == 1)
            Log::write(u"quitting on signal " + QString::fromLatin1(sigabbrev_np(number)));
        // exit(), not quit(): quit() gives up when a window on screen refuses to close.
        QCoreApplication::exit(0);
    });
}

// How this session does each duty: in a Wayland session, from what the compositor offers;
// none in an X11 one, where X does everything.
std::optional<platform::DesktopRoutes> waylandRoutes()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::nullopt;
    const std::unique_ptr<WaylandConnection> connection = WaylandConnection::open();
    if (!connection)
        return std::nullopt;
    WaylandRoutes::Globals globals;
    for (auto global = connection->globals().cbegin(); global != connection->globals().cend(); ++global)
        globals.insert(global.key(), global->version);
    return WaylandRoutes::choose(globals, !qEnvironmentVariableIsEmpty("DISPLAY"));
}

// The services of an X11 client, on $DISPLAY.
struct X11Services {
    QtPasteboard pasteboard;
    XcbClipboardReader clipboardReader;
    XcbClipboardReader selectionReader{"PRIMARY"};
    XcbClipboardManager clipboardManager;
    X11Workspace workspace;
    XTestKeyPoster keyPoster;
    XkbKeyboardLayout keyboardLayout;
    XcbHotKeyService hotKeys;
    XcbPanelHost panelHost;
    XcbWindowActivation windowActivation;

    void install(platform::Services &services)
    {
        services.pasteboard = &pasteboard;
        services.clipboardReader = &clipboardReader;
        services.selectionReader = &selectionReader;
        services.clipboardManager = &clipboardManager;
        services.workspace = &workspace;
        services.keyPoster = &keyPoster;
        services.permissions = &keyPoster;
        services.keyboardLayout = &keyboardLayout;
        services.hotKeys = &hotKeys;
        services.panelHost = &panelHost;
        services.windowActivation = &windowActivation;
    }
};

// The services of a Wayland client. The compositor decides which windows get the keyboard
// and nothing grabs keys, so there is no window activation or key grab here; desktop entries,
// opening files and the like need no display and come from the X11 workspace's shared code.
struct WaylandServices {
    DataControlClipboard clipboard;
    // Without data-control, Qt's own clipboard, which the compositor lets a client set only
    // while one of its windows has the keyboard (a pick from the island, say).
    std::optional<QtPasteboard> focusedPasteboard;
    VirtualKeyboardPoster keyPoster;
    FakeInputPoster fakeInput;
    WaylandKeyboardLayout keyboardLayout;
    X11Workspace desktop;
    ToplevelWorkspace toplevels{desktop};

    void install(platform::Services &services, RemoteDesktopPoster *portalPoster)
    {
        services.clipboardReader = &clipboard;
        if (clipboard.isAvailable()) {
            services.pasteboard = &clipboard;
            services.clipboardManager = &clipboard;
            if (clipboard.watchesPrimarySelection())
                services.selectionReader = &clipboard.primarySelection();
        } else {
            services.pasteboard = &focusedPasteboard.emplace();
        }
        services.workspace = toplevels.isAvailable() ? static_cast<platform::Workspace *>(&toplevels) : &desktop;
        services.keyboardLayout = &keyboardLayout;
        if (keyPoster.canPostEvents()) {
            services.keyPoster = &keyPoster;
            services.permissions = &keyPoster;
        } else if (fakeInput.canPostEvents()) {
            services.keyPoster = &fakeInput;
            services.permissions = &fakeInput;
        } else if (portalPoster) {
            services.keyPoster = portalPoster;
            services.permissions = portalPoster;
        }
    }
};

// Where the compositor lets no client press keys, the desktop's RemoteDesktop portal, asked
// for a session now so that it is granted by the first pick. Updates the paste choice.
std::unique_ptr<RemoteDesktopPoster> openPortalPaste(platform::DesktopRoutes &routes)
{
    if (!routes.wayland || routes.isNative(platform::DesktopRoutes::Duty::paste))
        return nullptr;
    const std::optional<QDBusConnection> bus = SessionBus::connection();
    const quint32 version = bus ? RemoteDesktopPoster::portalVersion(*bus) : 0;
    WaylandRoutes::usePortalForPaste(routes, version);
    if (version == 0)
        return nullptr;
    auto poster = std::make_unique<RemoteDesktopPoster>(*bus, version);
    poster->start();
    return poster;
}

int runTrayApp(int argc, char **argv)
{
    std::optional<platform::DesktopRoutes> routes = waylandRoutes();
    if (!routes && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Snipwell needs a Wayland compositor or an X11 display (neither WAYLAND_DISPLAY nor "
                             "DISPLAY reaches one). scripts/start.sh starts one.\n");
        return 1;
    }
    const bool wayland = routes && routes->wayland;
    qputenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb");
    const bool layerShell = wayland && routes->isNative(platform::DesktopRoutes::Duty::panel);
    if (layerShell)
        LayerShellPanelHost::prepareToolkit();
    SessionBus::preventAutolaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Snipwell"_qs);
    QApplication::setApplicationVersion(QStringLiteral(SNIPWELL_VERSION));
    QApplication::setDesktopFileName(u"net.brindlecove.snipwell"_qs);
    QApplication::setQuitOnLastWindowClosed(false);
    Translations::installForUser();

    // Two monitors over one history would save every copy twice: the first start owns it.
    SingleInstance instance;
    switch (instance.claim(request(argc, argv))) {
    case SingleInstance::Claim::owned:
        break;
    case SingleInstance::Claim::running:
        return 0;
    case SingleInstance::Claim::noBus:
        std::fprintf(stderr, "Snipwell did not start: %s, so it cannot tell whether it already runs.\n",
                     qPrintable(instance.error()));
        return 1;
    case SingleInstance::Claim::failed:
        std::fprintf(stderr, "Snipwell already runs but did not answer: %s\n", qPrintable(instance.error()));
        return 1;
    case SingleInstance::Claim::notSnipwell:
        std::fprintf(stderr, "Snipwell did not start: %s.\n", qPrintable(instance.error()));
        return 1;
    }
    quitOnSessionSignals(app);
    const std::unique_ptr<RemoteDesktopPoster> portalPaste = routes ? openPortalPaste(*routes) : nullptr;
    // The shortcuts' line follows when the desktop's portal has answered.
    if (routes) {
        for (const platform::DesktopRoutes::Choice &choice : routes->choices)
            Log::write(choice.line);
    }

    platform::Services services;
    std::unique_ptr<X11Services> x11;
    std::unique_ptr<WaylandServices> waylandServices;
    std::unique_ptr<LayerShellPanelHost> layerShellHost;
    if (wayland) {
        waylandServices = std::make_unique<WaylandServices>();
        waylandServices->install(services, portalPaste.get());
        if (layerShell) {
            layerShellHost = std::make_unique<LayerShellPanelHost>();
            services.panelHost = layerShellHost.get();
        }
    } else {
        x11 = std::make_unique<X11Services>();
        x11->install(services);
    }
    QtAlerts alerts;
    FeedUpdater updater;
    XdgAutostart autostart(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    DBusChangeNotifier changeNotifier;
    QtAlertSound alertSound;
    WorkerTextRecognizer textRecognizer({.program = QCoreApplication::applicationFilePath()});
    LocalLanguageModel languageModel;
    services.changeNotifier = &changeNotifier;
    services.alertSound = &alertSound;
    services.textRecognizer = &textRecognizer;
    services.languageModel = &languageModel;
    services.alerts = &alerts;
    services.updater = &updater;
    services.loginItem = &autostart;
    services.routes = routes ? &*routes : nullptr;
    std::unique_ptr<PortalShortcuts> portalShortcuts;
    if (routes) {
        portalShortcuts = std::make_unique<PortalShortcuts>(*routes, services.hotKeys);
        services.hotKeys = portalShortcuts.get();
        portalShortcuts->probe(SessionBus::connection());
    }
    platform::install(services);

    AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    if (portalShortcuts)
        QObject::connect(portalShortcuts.get(), &PortalShortcuts::chosen, &delegate, &AppDelegate::routesChanged);
    auto handle = [&delegate](const QString &asked) {
        if (asked == u"library")
            delegate.openLibrary();
        else if (asked == u"settings")
            delegate.openSettings();
    };
    instance.setRequestHandler([handle](const QString &asked) {
        if (!asked.isEmpty() && asked != u"library" && asked != u"settings")
            return Log::write(u"another start asked for something unknown: " + SingleInstance::forLog(asked));
        // A plain second start (the launcher's entry) means "show me Snipwell": the Library.
        const QString wanted = asked.isEmpty() ? u"library"_qs : asked;
        Log::write(u"another start asked for " + wanted);
        handle(wanted);
    });
    instance.setCommandHandler(
        [&delegate](const QString &verb, const QStringList &arguments) { return runCommand(delegate, verb, arguments); });
    // After the rest of the launch, which waits for the event loop too.
    QTimer::singleShot(0, &delegate, [handle, asked = request(argc, argv)] { handle(asked); });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // First, so that a command's own arguments ("add --mcp") are never taken for flags.
    if (argc > 1 && CommandLine::isCommand(QString::fromLocal8Bit(argv[1])))
        return runCommandLine(argc, argv);
    if (hasArgument(argc, argv, "--version")) {
        std::printf("snipwell %s\n", SNIPWELL_VERSION);
        return 0;
    }
    if (hasArgument(argc, argv, "--help")) {
        QCoreApplication app(argc, argv);
        Translations::installForUser();
        std::fputs(Commands::overview().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (hasArgument(argc, argv, "--mcp"))
        return serveMCP(argc, argv);
    if (hasArgument(argc, argv, "--serve-clipboard"))
        return ClipboardServer::serve(argc, argv);
    if (hasArgument(argc, argv, "--read-images"))
        return ImageReadingWorker::run(argc, argv);
    return runTrayApp(argc, argv);
}
