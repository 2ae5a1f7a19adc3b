// snipwell: the mode switch. `--mcp` anywhere among the arguments makes this process the
// MCP server for an AI tool; `--serve-clipboard` is the helper that owns clipboard content
// the MCP server put there. Otherwise it is the tray app, once per user session: a second
// start hands `--library` or `--settings` to the running one and ends.
#include "AppDelegate.h"
#include "core/Log.h"
#include "mcp/MCPServer.h"
#include "platform/Services.h"
#include "platform/linux/ClipboardServer.h"
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DetachedClipboard.h"
#include "platform/linux/FeedUpdater.h"
#include "platform/linux/LocalLanguageModel.h"
#include "platform/linux/QtAlerts.h"
#include "platform/linux/QtAlertSound.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XcbClipboardManager.h"
#include "platform/linux/XcbClipboardReader.h"
#include "platform/linux/XcbHotKeyService.h"
#include "platform/linux/XcbPanelHost.h"
#include "platform/linux/XcbWindowActivation.h"
#include "platform/linux/XdgAutostart.h"
#include "platform/linux/XTestKeyPoster.h"
#include "platform/linux/XkbKeyboardLayout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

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

constexpr const char *usage =
    "Usage: snipwell [--library | --settings]\n"
    "       snipwell --mcp\n"
    "\n"
    "A clipboard history that lives in the tray.\n"
    "\n"
    "  --library    open the Library (in the running Snipwell, else after starting)\n"
    "  --settings   open the settings (in the running Snipwell, else after starting)\n"
    "  --mcp        serve the Model Context Protocol on standard input and output\n"
    "  --version    print the version\n"
    "  --help       print this text\n";

// What this start asks of the tray app: "library", "settings" or nothing in particular.
QString request(int argc, char **argv)
{
    if (hasArgument(argc, argv, "--library"))
        return u"library"_qs;
    if (hasArgument(argc, argv, "--settings"))
        return u"settings"_qs;
    return {};
}

int runTrayApp(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Snipwell needs an X11 display (DISPLAY is not set). scripts/start.sh starts one.\n");
        return 1;
    }
    // Wayland sessions run it through XWayland: the clipboard, key grabs and XTEST are X11's.
    qputenv("QT_QPA_PLATFORM", "xcb");
    SessionBus::preventAutolaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Snipwell"_qs);
    QApplication::setApplicationVersion(QStringLiteral(SNIPWELL_VERSION));
    QApplication::setDesktopFileName(u"net.brindlecove.snipwell"_qs);
    QApplication::setQuitOnLastWindowClosed(false);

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
    }

    QtPasteboard pasteboard;
    XcbClipboardReader clipboardReader;
    XcbClipboardManager clipboardManager;
    X11Workspace workspace;
    XTestKeyPoster keyPoster;
    XkbKeyboardLayout keyboardLayout;
    XcbHotKeyService hotKeys;
    XcbPanelHost panelHost;
    QtAlerts alerts;
    FeedUpdater updater;
    XdgAutostart autostart(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    XcbWindowActivation windowActivation;
    DBusChangeNotifier changeNotifier;
    QtAlertSound alertSound;
    TesseractTextRecognizer textRecognizer;
    LocalLanguageModel languageModel;
    platform::Services services;
    services.pasteboard = &pasteboard;
    services.clipboardReader = &clipboardReader;
    services.clipboardManager = &clipboardManager;
    services.workspace = &workspace;
    services.keyPoster = &keyPoster;
    services.permissions = &keyPoster;
    services.keyboardLayout = &keyboardLayout;
    services.hotKeys = &hotKeys;
    services.changeNotifier = &changeNotifier;
    services.alertSound = &alertSound;
    services.textRecognizer = &textRecognizer;
    services.languageModel = &languageModel;
    services.panelHost = &panelHost;
    services.alerts = &alerts;
    services.updater = &updater;
    services.loginItem = &autostart;
    services.windowActivation = &windowActivation;
    platform::install(services);

    AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    auto handle = [&delegate](const QString &asked) {
        if (asked == u"library")
            delegate.openLibrary();
        else if (asked == u"settings")
            delegate.openSettings();
    };
    instance.setRequestHandler([handle](const QString &asked) {
        Log::write(u"another start asked for " + (asked.isEmpty() ? u"nothing"_qs : asked));
        handle(asked);
    });
    handle(request(argc, argv));
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (hasArgument(argc, argv, "--version")) {
        std::printf("snipwell %s\n", SNIPWELL_VERSION);
        return 0;
    }
    if (hasArgument(argc, argv, "--help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (hasArgument(argc, argv, "--mcp"))
        return serveMCP(argc, argv);
    if (hasArgument(argc, argv, "--serve-clipboard"))
        return ClipboardServer::serve(argc, argv);
    return runTrayApp(argc, argv);
}
