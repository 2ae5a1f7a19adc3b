// Figures for the settings window when the preferences name many ignored apps (as an outside
// edit can): making the window with its Privacy tab, one settings change while it is open
// (every change draws the tabs again). Runs offscreen; its peak memory is what
// `/usr/bin/time -v` says. Run: settings_figures [number of ignored apps, 2000 by default]
#include "core/Prefs.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + u"/config").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + u"/state").toUtf8());
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;

    QStringList ids;
    ids.reserve(count);
    for (int i = 0; i < count; ++i)
        ids.append(u"org.example.App" + QString::number(i));
    Prefs::setValue(PrefKey::ignoredApps, ids);

    SettingsModel model({}, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    SettingsView view(model);
    view.show();
    QApplication::processEvents();
    const qint64 opened = timer.elapsed();

    timer.restart();
    model.setFlag(PrefKey::clearOnQuit, true);
    QApplication::processEvents();
    const qint64 changed = timer.elapsed();

    // What of that the preferences file takes: the same write without a window to draw.
    timer.restart();
    Prefs::setValue(PrefKey::clearOnQuit, false);
    const qint64 written = timer.elapsed();

    std::printf("%d ignored apps: window made and shown %lld ms, one change %lld ms (of which writing the "
                "preferences %lld ms)\n",
                count, qint64(opened), qint64(changed), qint64(written));
    return 0;
}
