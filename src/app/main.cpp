// snipwell: the mode switch. `--mcp` anywhere among the arguments makes this process the
// MCP server for an AI tool; `--serve-clipboard` is the helper that owns clipboard content
// the MCP server put there. Otherwise it is the tray app.
#include "AppDelegate.h"
#include "mcp/MCPServer.h"
#include "platform/Services.h"
#include "platform/linux/ClipboardServer.h"
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DetachedClipboard.h"
#include "platform/linux/LocalLanguageModel.h"
#include "platform/linux/QtAlertSound.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XcbHotKeyService.h"
#include "platform/linux/XcbPanelHost.h"
#include "platform/linux/XcbWindowActivation.h"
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

    QtPasteboard pasteboard;
    X11Workspace workspace;
    XTestKeyPoster keyPoster;
    XkbKeyboardLayout keyboardLayout;
    XcbHotKeyService hotKeys;
    XcbPanelHost panelHost;
    XcbWindowActivation windowActivation;
    DBusChangeNotifier changeNotifier;
    QtAlertSound alertSound;
    TesseractTextRecognizer textRecognizer;
    LocalLanguageModel languageModel;
    platform::Services services;
    services.pasteboard = &pasteboard;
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
    services.windowActivation = &windowActivation;
    platform::install(services);

    AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (hasArgument(argc, argv, "--mcp"))
        return serveMCP(argc, argv);
    if (hasArgument(argc, argv, "--serve-clipboard"))
        return ClipboardServer::serve(argc, argv);
    return runTrayApp(argc, argv);
}
