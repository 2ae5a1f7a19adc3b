// The windows read as a screen reader reads them: the real app on the private Xvfb and
// session bus, with the accessibility bus started on it and Qt's bridge to it on, and a
// pyatspi script walking what is shown. Every shown control must have a name.
#include "TrayAppFixture.h"

namespace {

bool windowShown(const QString &title)
{
    return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u'^' + title + u'$'});
}

class AccessibilityTest : public TrayAppTest {
protected:
    void SetUp() override
    {
        TrayAppTest::SetUp();
        m_atspi.setProcessEnvironment(environment());
        m_atspi.start(u"/usr/libexec/at-spi-bus-launcher"_qs, {u"--launch-immediately"_qs});
        ASSERT_TRUE(m_atspi.waitForStarted(5000)) << "at-spi2-core is not installed";
    }

    void TearDown() override
    {
        m_atspi.terminate();
        if (!m_atspi.waitForFinished(5000))
            m_atspi.kill();
        TrayAppTest::TearDown();
    }

    // The script's lines about the shown windows.
    QStringList readWindows(const QStringList &options = {})
    {
        QProcess reader;
        reader.setProcessEnvironment(environment());
        // The system interpreter, which has the distribution's pyatspi.
        reader.start(u"/usr/bin/python3"_qs, QStringList{QStringLiteral(ATSPI_NAMES_SCRIPT)} + options);
        EXPECT_TRUE(reader.waitForFinished(90000)) << "the accessibility walk did not end";
        const QString out = QString::fromUtf8(reader.readAllStandardOutput());
        EXPECT_EQ(reader.exitCode(), 0) << out.toStdString() << reader.readAllStandardError().toStdString();
        return out.split(u'\n', Qt::SkipEmptyParts);
    }

    // Fails with every unnamed control; the controls counted must be more than a handful.
    static void expectAllNamed(const QStringList &lines, const char *window, int atLeast)
    {
        EXPECT_EQ(lines.filter(QRegularExpression(u"^UNNAMED"_qs)), QStringList())
            << window << ":\n" << lines.join(u'\n').toStdString();
        const QStringList count = lines.filter(QRegularExpression(u"^CONTROLS "_qs));
        ASSERT_EQ(count.size(), 1) << window;
        EXPECT_GE(count.first().mid(9).toInt(), atLeast) << window << ":\n" << lines.join(u'\n').toStdString();
    }

    void ask(const QString &argument)
    {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(QStringLiteral(SNIPWELL_BIN), {argument});
        ASSERT_TRUE(second.waitForFinished(10000));
    }

    EnvironmentGuard m_bridge{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArray("1")};
    QProcess m_atspi;
};

} // namespace

// Guards against: controls a screen reader announces without a name (search fields, the
// Library button, the trash button, lists, rows, recorders, pickers) in the windows as
// they really run.
TEST_F(AccessibilityTest, everyShownControlOfTheIslandLibraryAndSettingsHasAName)
{
    Clip pinned = textClip(u"meeting notes"_qs, 2);
    pinned.pinned = true;
    ASSERT_NO_FATAL_FAILURE(addToHistory({pinned, textClip(u"hello world"_qs, 1)}));
    startApp();

    bool shown = false;
    for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
        ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+v"_qs}));
        shown = waitUntil([] { return windowShown(u"Snipwell"_qs); }, 1000);
    }
    ASSERT_TRUE(shown) << "the island did not open";
    const QStringList island = readWindows();
    expectAllNamed(island, "island", 4);
    EXPECT_TRUE(island.contains(u"NAMED text: Search clips"_qs) || island.contains(u"NAMED entry: Search clips"_qs))
        << island.join(u'\n').toStdString();
    EXPECT_TRUE(island.contains(u"NAMED push button: Open the Library"_qs)) << island.join(u'\n').toStdString();
    EXPECT_FALSE(island.filter(u"1, text, meeting notes, pinned"_qs).isEmpty()) << island.join(u'\n').toStdString();
    ASSERT_TRUE(xdotool({u"key"_qs, u"Escape"_qs}));
    ASSERT_TRUE(waitUntil([] { return !windowShown(u"Snipwell"_qs); }, 3000));

    ASSERT_NO_FATAL_FAILURE(ask(u"--library"_qs));
    ASSERT_TRUE(waitUntil([] { return windowShown(u"Snipwell Library"_qs); }, 5000));
    // Down in the search field selects the first clip.
    ASSERT_TRUE(xdotool({u"key"_qs, u"Down"_qs}));
    waitUntil([] { return false; }, 500);
    const QStringList library = readWindows();
    expectAllNamed(library, "Library", 10);
    EXPECT_FALSE(library.filter(u"Remove from Snipwell"_qs).isEmpty()) << library.join(u'\n').toStdString();
    EXPECT_FALSE(library.filter(u"Clip shortcut: "_qs).isEmpty()) << library.join(u'\n').toStdString();
    ASSERT_TRUE(xdotool({u"key"_qs, u"Escape"_qs}));

    ASSERT_NO_FATAL_FAILURE(ask(u"--settings"_qs));
    ASSERT_TRUE(waitUntil([] { return windowShown(u"Snipwell Settings"_qs); }, 5000));
    // Each tab pressed through AT-SPI in turn, as a screen reader user switches tabs, and
    // the window read again.
    const QStringList everyTab = readWindows({u"--every-tab"_qs});
    const std::string all = everyTab.join(u'\n').toStdString();
    QList<QStringList> tabs;
    QStringList titles;
    for (const QString &line : everyTab) {
        if (line.startsWith(u"TAB "_qs)) {
            titles.append(line.mid(4));
            tabs.append(QStringList());
        } else if (!tabs.isEmpty()) {
            tabs.last().append(line);
        }
    }
    ASSERT_EQ(titles, (QStringList{u"General"_qs, u"Privacy"_qs, u"AI Tools"_qs, u"Velvix"_qs, u"Updates"_qs})) << all;
    // A control only its own tab shows, read only while that tab is in front.
    const QString ownControl[] = {u"Open the island: Ctrl+Super+V"_qs, u"Ignored apps"_qs, u"Add to Claude Code"_qs,
                                  u"Use Velvix when it is running"_qs, u"Automatically check for updates"_qs};
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const std::string title = titles[i].toStdString();
        expectAllNamed(tabs[i], title.c_str(), 6);
        EXPECT_EQ(tabs[i].filter(QRegularExpression(u"^NAMED page tab: "_qs)).size(), 5) << title << ":\n" << all;
        for (qsizetype other = 0; other < tabs.size(); ++other) {
            const bool read = !tabs[other].filter(ownControl[i]).filter(QRegularExpression(u"^NAMED (?!page tab)"_qs)).isEmpty();
            EXPECT_EQ(read, other == i) << ownControl[i].toStdString() << " read on " << titles[other].toStdString()
                                         << ":\n" << all;
        }
    }
}
