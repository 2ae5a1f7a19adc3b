/*
 * Checks how environment variables choose the data and log folders, comparing each result with a
 * path under the test home or the absolute path given. Each block ends its guard before the next
 * one starts, so the cases do not mix.
 */
#include "core/Paths.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

TEST(Paths, dataDirectoryFollowsTheOverride)
{
    {
        EnvironmentGuard unset("SNIPWELL_DATA_DIR", std::nullopt);
        EXPECT_EQ(Paths::dataDirectory(), testHome() + u"/.local/share/Snipwell");
    }
    {
        // A variable that is set but empty must give the same folder as an unset one.
        EnvironmentGuard empty("SNIPWELL_DATA_DIR", QByteArray());
        EXPECT_EQ(Paths::dataDirectory(), testHome() + u"/.local/share/Snipwell");
    }
    {
        EnvironmentGuard tilde("SNIPWELL_DATA_DIR", QByteArray("~/clips/here"));
        EXPECT_EQ(Paths::dataDirectory(), testHome() + u"/clips/here");
    }
    {
        EnvironmentGuard absolute("SNIPWELL_DATA_DIR", QByteArray("/var/tmp/clips"));
        EXPECT_EQ(Paths::dataDirectory(), u"/var/tmp/clips");
    }
}

// A relative XDG variable is invalid by the XDG rules and must not put files in the
// current folder.
TEST(Paths, relativeXdgVariablesAreIgnored)
{
    EnvironmentGuard relative("XDG_STATE_HOME", QByteArray("relative/state"));
    EXPECT_EQ(Paths::logDirectory(), testHome() + u"/.local/state/Snipwell");
}
