// Every test binary runs inside a Qt application with a private home folder, so no test
// touches the user's preferences, log or clip history.
#include <QCoreApplication>
#include "TestEnvironment.h"
#include "core/Translations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    usePrivateHome(home.path());

    QCoreApplication app(argc, argv);
    // The code's English texts with their plural forms, whatever the machine's language.
    Translations::install({u"en"_qs});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
