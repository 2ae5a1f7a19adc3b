// Every test binary runs inside a Qt application with a private home folder, so no test
// touches the user's preferences, log or clip history.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + u"/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + u"/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + u"/.local/state").toUtf8());
    qunsetenv("SNIPWELL_DATA_DIR");

    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
