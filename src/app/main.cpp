// snipwell: the mode switch. `--mcp` anywhere among the arguments makes this process the
// MCP server for an AI tool; `--serve-clipboard` is the helper that owns clipboard content
// the MCP server put there. Without either, it opens the clip history and reports on it;
// the tray app grows from here.
#include "core/Log.h"
#include "core/Prefs.h"
#include "mcp/MCPServer.h"
#include "platform/linux/ClipboardServer.h"
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DetachedClipboard.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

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

int reportHistory(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString version = QStringLiteral(SNIPWELL_VERSION);

    const QString directory = Store::defaultDirectory();
    Result<std::unique_ptr<Store>> store = Store::open(directory, Prefs::retentionLimit());
    if (!store) {
        err << "Snipwell could not open its clip history in " << directory << ": " << store.error().text << "\n";
        return 1;
    }
    const Result<int> clips = store.value()->count();
    Log::write(u"snipwell " + version + u" started");
    out << "Snipwell " << version << ", a clipboard history for Linux desktops.\n"
        << "Clip history: " << directory << " (" << (clips ? QString::number(clips.value()) : clips.error().text)
        << " clips, keeping " << Prefs::retentionLimit() << " of your own).\n"
        << "Log: " << Log::path() << "\n"
        << "The MCP server for AI tools: " << QCoreApplication::applicationFilePath() << " --mcp\n"
        << "Capturing copies and the tray icon are not built yet.\n";
    Log::drain();
    return clips ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (hasArgument(argc, argv, "--mcp"))
        return serveMCP(argc, argv);
    if (hasArgument(argc, argv, "--serve-clipboard"))
        return ClipboardServer::serve(argc, argv);
    return reportHistory(argc, argv);
}
