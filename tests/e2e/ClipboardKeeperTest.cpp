// The clipboard outlives the program that copied, and rich text comes back with a clip: the
// real app with a Qt program that copies and quits (or is killed) and with xclip.
#include "TrayAppFixture.h"

#include <QElapsedTimer>


namespace {

// The Qt program that copies, running until it is told to quit or killed.
class CopyingApp {
public:
    explicit CopyingApp(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(COPYING_APP_BIN), arguments);
        m_copied = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "copied";
    }
    ~CopyingApp()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool copied() const { return m_copied; }
    // Quits as a user would close it; the milliseconds it took, -1 when it did not end.
    qint64 quit()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        m_process.write("quit\n");
        return m_process.waitForFinished(10000) ? elapsed.elapsed() : -1;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    bool m_copied = false;
};

// xclip serving from the foreground (so that it can be killed), until the object goes.
class ForegroundXclip {
public:
    explicit ForegroundXclip(const QByteArray &text)
    {
        m_process.start(u"xclip"_qs, {u"-quiet"_qs, u"-selection"_qs, u"clipboard"_qs, u"-t"_qs, u"UTF8_STRING"_qs});
        m_process.write(text);
        m_process.closeWriteChannel();
    }
    ~ForegroundXclip() { kill(); }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

} // namespace

// Guards against: the clipboard emptied when the program that copied quits (Qt, GTK and
// browsers hand it to a clipboard manager, and wait up to 5 s for one that does not answer),
// and formats lost on the way.
TEST_F(TrayAppTest, aQuittingProgramHandsItsClipboardOverWithEveryFormat)
{
    startApp();
    CopyingApp app({u"handed over ✓"_qs, u"<b>handed</b> over ✓"_qs});
    ASSERT_TRUE(app.copied());
    ASSERT_TRUE(logged("saved text, 13 chars", 10000)) << logText().toStdString();

    const qint64 quitMs = app.quit();
    ASSERT_GE(quitMs, 0) << "the program ended";
    EXPECT_LT(quitMs, 4500) << "the hand-over was answered, not waited out";
    EXPECT_TRUE(logged("clipboard handed over by a quitting app: ")) << logText().toStdString();
    EXPECT_EQ(QString::fromUtf8(pasteWithXclip(u"UTF8_STRING"_qs)), u"handed over ✓"_qs);
    EXPECT_EQ(QString::fromUtf8(pasteWithXclip(u"text/html"_qs)), u"<b>handed</b> over ✓"_qs);
    EXPECT_EQ(history().size(), 1) << "what was handed over is not a new copy";
}

// Guards against: the clipboard lost with an owner that ends without handing over (xclip,
// a crash, a kill), or put back without the formats the history kept.
TEST_F(TrayAppTest, anOwnerThatVanishesLeavesTheLatestClipOnTheClipboard)
{
    startApp();
    {
        ForegroundXclip xclip("copied with xclip");
        ASSERT_TRUE(logged("saved text, 17 chars", 10000)) << logText().toStdString();
        xclip.kill();
        QElapsedTimer elapsed;
        elapsed.start();
        ASSERT_TRUE(waitUntil([] { return pasteWithXclip() == "copied with xclip"; }, 3000))
            << logText().toStdString();
        std::printf("[ figures  ] xclip killed: clip back on the clipboard after %lld ms\n",
                    static_cast<long long>(elapsed.elapsed()));
    }

    CopyingApp app({u"crashed with formatting"_qs, u"<i>crashed</i> with formatting"_qs});
    ASSERT_TRUE(app.copied());
    ASSERT_TRUE(logged("saved text, 23 chars", 10000)) << logText().toStdString();
    app.kill();
    ASSERT_TRUE(waitUntil([] { return pasteWithXclip() == "crashed with formatting"; }, 3000))
        << logText().toStdString();
    EXPECT_EQ(pasteWithXclip(u"text/html"_qs), "<i>crashed</i> with formatting");
    EXPECT_EQ(history().size(), 2) << "putting a clip back is not a new copy";
}

// Guards against: a password manager's copy, which it means to take away, kept alive on the
// clipboard after the manager quit or was killed.
TEST_F(TrayAppTest, contentTheHistoryDidNotKeepGoesWithItsProgram)
{
    startApp();
    {
        CopyingApp app({u"hunter2"_qs, u"--secret"_qs});
        ASSERT_TRUE(app.copied());
        ASSERT_TRUE(logged("skipped, marked x-kde-passwordManagerHint", 10000)) << logText().toStdString();
        const qint64 quitMs = app.quit();
        EXPECT_GE(quitMs, 0);
        EXPECT_LT(quitMs, 4500) << "the refusal was answered, not waited out";
        EXPECT_TRUE(logged("clipboard hand-over refused")) << logText().toStdString();
        EXPECT_TRUE(logged("clipboard owner gone: nothing put back")) << logText().toStdString();
        EXPECT_EQ(pasteWithXclip(), "");
    }
    CopyingApp killed({u"hunter3"_qs, u"--secret"_qs});
    ASSERT_TRUE(killed.copied());
    ASSERT_TRUE(waitUntil([this] { return logText().count("skipped, marked x-kde-passwordManagerHint") == 2; }, 10000))
        << logText().toStdString();
    killed.kill();
    EXPECT_TRUE(waitUntil([this] { return logText().count("clipboard owner gone: nothing put back") == 2; }))
        << logText().toStdString();
    EXPECT_EQ(pasteWithXclip(), "");
    EXPECT_TRUE(history().isEmpty());
}

// Guards against: the formatting a browser or office app copied lost when the clip is
// picked again.
TEST_F(TrayAppTest, htmlComesBackWhenAClipIsPickedAgain)
{
    startApp();
    {
        CopyingApp app({u"a formatted line"_qs, u"<h1>a formatted</h1> line"_qs});
        ASSERT_TRUE(app.copied());
        ASSERT_TRUE(logged("saved text, 16 chars", 10000)) << logText().toStdString();
    }
    copyWithXclip("plain after");
    ASSERT_TRUE(logged("saved text, 11 chars", 10000)) << logText().toStdString();
    const std::optional<Clip> formatted = history().size() == 2 ? std::optional(history().last()) : std::nullopt;
    ASSERT_TRUE(formatted);
    EXPECT_EQ(formatted->html, u"<h1>a formatted</h1> line"_qs);

    // Quick paste of the second latest copy puts it on the clipboard before the keys go.
    bool pasted = false;
    for (int attempt = 0; attempt < 10 && !pasted; ++attempt) {
        ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+2"_qs}));
        pasted = waitUntil([] { return pasteWithXclip() == "a formatted line"; }, 1000);
    }
    ASSERT_TRUE(pasted) << logText().toStdString();
    EXPECT_EQ(pasteWithXclip(u"text/html"_qs), "<h1>a formatted</h1> line");
}
