// Plain-text paste in the real app: the formats the clipboard offers after a formatted clip
// was pasted from the island with Return and with Shift+Return, read as another program does.
#include "TrayAppFixture.h"

namespace {

bool islandShown()
{
    return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Snipwell$"_qs});
}

class PlainPasteTest : public TrayAppTest {
protected:
    // A formatted clip in the history, the app started with the setting, the line edit in front.
    void start(bool plainByDefault)
    {
        Clip formatted = textClip(u"bold words"_qs, 1);
        formatted.html = u"<b>bold</b> words"_qs;
        ASSERT_NO_FATAL_FAILURE(addToHistory({formatted}));
        writePreferences({{u"pasteAsPlainText"_qs, plainByDefault}});
        startApp();
        ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_target));
    }

    // Opens the island, presses the key on its first row and waits for the paste to land.
    void pasteWith(const QString &key, const QByteArray &shownAfter)
    {
        bool shown = false;
        for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
            ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+v"_qs}));
            shown = waitUntil(islandShown, 1000);
        }
        ASSERT_TRUE(shown) << "the island did not open";
        waitUntil([] { return false; }, 300); // its keyboard grab
        ASSERT_TRUE(xdotool({u"key"_qs, key}));
        ASSERT_TRUE(waitUntil([&] {
            m_shown += m_target.readAllStandardOutput();
            return m_shown.trimmed().split('\n').last() == shownAfter;
        })) << m_shown.toStdString();
    }

    static bool offersHtml()
    {
        const QList<QByteArray> targets = pasteWithXclip(u"TARGETS"_qs).split('\n');
        EXPECT_TRUE(targets.contains("UTF8_STRING")) << "the text itself is always offered";
        return targets.contains("text/html");
    }

    void TearDown() override
    {
        m_target.terminate();
        m_target.waitForFinished(5000);
        TrayAppTest::TearDown();
    }

    QProcess m_target;
    QByteArray m_shown;
};

} // namespace

// Guards against: Shift+Return pasting the formatting the user wanted gone (a browser's HTML
// lands in a mail or a document with its fonts and colours).
TEST_F(PlainPasteTest, shiftReturnPastesAFormattedClipAsPlainText)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    ASSERT_NO_FATAL_FAILURE(pasteWith(u"shift+Return"_qs, "bold words"));
    EXPECT_FALSE(offersHtml());
    ASSERT_NO_FATAL_FAILURE(pasteWith(u"Return"_qs, "bold wordsbold words"));
    EXPECT_TRUE(offersHtml());
}

// Guards against: the setting ignored, or no way left to paste with formatting once it is on.
TEST_F(PlainPasteTest, withPlainTextAsTheDefaultShiftReturnKeepsTheFormatting)
{
    ASSERT_NO_FATAL_FAILURE(start(true));
    ASSERT_NO_FATAL_FAILURE(pasteWith(u"Return"_qs, "bold words"));
    EXPECT_FALSE(offersHtml());
    ASSERT_NO_FATAL_FAILURE(pasteWith(u"shift+Return"_qs, "bold wordsbold words"));
    EXPECT_TRUE(offersHtml());
}
