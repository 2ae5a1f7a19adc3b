// Which app a copy is filed under, in the real app: a script's copy made while one of
// Snipwell's own windows is in front.
#include "TrayAppFixture.h"

// Guards against: a copy made from a script (xclip) while the Library is the active window
// filed under Snipwell, which never copies on its own.
TEST_F(TrayAppTest, aScriptsCopyIsNotFiledUnderSnipwellWhileItsWindowIsInFront)
{
    startApp();
    bool shown = false;
    for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
        ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+l"_qs}));
        shown = waitUntil([] { return activeWindowName() == "Snipwell Library"; }, 1000);
    }
    ASSERT_TRUE(shown) << "the Library is the active window";

    copyWithXclip("copied by a script");
    ASSERT_TRUE(logged("saved text, 18 chars", 10000)) << logText().toStdString();
    const QList<Clip> clips = history();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips.first().sourceBundleID, std::nullopt);
    EXPECT_EQ(clips.first().sourceName, std::nullopt);
    EXPECT_TRUE(logged("saved text, 18 chars from ?")) << logText().toStdString();
}
