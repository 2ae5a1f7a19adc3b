// snipwell: today it opens the clip history and reports what it holds. The tray app, the
// island, the Library and the MCP server (--mcp) grow from here.
#include "core/Log.h"
#include "core/Prefs.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Snipwell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SNIPWELL_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QString directory = Store::defaultDirectory();
    Result<std::unique_ptr<Store>> store = Store::open(directory, Prefs::retentionLimit());
    if (!store) {
        err << "Snipwell could not open its clip history in " << directory << ": " << store.error().text << "\n";
        return 1;
    }
    const Result<int> clips = store.value()->count();
    Log::write(u"snipwell " + QCoreApplication::applicationVersion() + u" started");
    out << "Snipwell " << QCoreApplication::applicationVersion() << ", a clipboard history for Linux desktops.\n"
        << "Clip history: " << directory << " (" << (clips ? QString::number(clips.value()) : clips.error().text)
        << " clips, keeping " << Prefs::retentionLimit() << " of your own).\n"
        << "Log: " << Log::path() << "\n"
        << "Capturing copies, the tray icon and the MCP server (--mcp) are not built yet.\n";
    Log::drain();
    return clips ? 0 : 1;
}
