// The main of the test binary for a dense screen: as WidgetTestMain, but Qt's offscreen
// platform shows one screen of 2560x1600 device pixels scaled by two (QT_SCALE_FACTOR), so
// the windows lay out on 1280x800 logical pixels at a device pixel ratio of 2.
#include "TestEnvironment.h"
#include "core/Translations.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    usePrivateHome(home.path());
    const QString screens = home.filePath(u"screens.json"_qs);
    QFile config(screens);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "dense", "x": 0, "y": 0, "width": 2560, "height": 1600,
                          "logicalDpi": 96, "logicalBaseDpi": 96}]})") <= 0)
        return 2;
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");

    QApplication app(argc, argv);
    Translations::install({u"en"_qs});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
