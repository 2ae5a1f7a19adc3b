// The main of test binaries that drive widget-owning objects (the app delegate) with fake
// desktop services: a private home as in TestMain, then a QApplication on Qt's offscreen
// platform, so nothing reaches a display.
#include "TestEnvironment.h"
#include "core/Translations.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    usePrivateHome(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // The code's English texts with their plural forms, whatever the machine's language.
    Translations::install({u"en"_qs});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
