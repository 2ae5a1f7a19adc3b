// The main of test binaries that need a real X server: a private home as in TestMain, then
// a private Xvfb, then a QGuiApplication on it (xcb), so the tests see real X clipboard
// owners and windows.
#include "XServer.h"

#include <QGuiApplication>
#include "TestEnvironment.h"
#include "core/Translations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    usePrivateHome(home.path());

    XServer x;
    if (!x.isRunning()) {
        std::fprintf(stderr, "no X server for the tests: %s\n", qPrintable(x.failure()));
        return 2;
    }
    qputenv("DISPLAY", x.display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus here: keep Qt from autolaunching one that would outlive the tests.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QGuiApplication app(argc, argv);
    // The code's English texts with their plural forms, whatever the machine's language.
    Translations::install({u"en"_qs});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
