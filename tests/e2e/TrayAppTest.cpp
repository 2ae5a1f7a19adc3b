// The tray app end to end: the real snipwell on this binary's private Xvfb, with openbox,
// a private session bus, real clipboard peers (xclip) and a private home.
#include "TrayAppFixture.h"
#include "platform/linux/X11Workspace.h"

#include <QJsonArray>
#include <QWindow>

// Guards against: copies lost, saved twice, or saved from places that must stay private.
TEST_F(TrayAppTest, copiesBecomeClipsUnlessPrivateOrEmpty)
{
    // Copied before launch, so the app finds it on the clipboard when it starts; the checks at the
    // end expect it in neither the log nor the history.
    copyWithXclip("already there at launch");
    startApp();

    copyWithXclip("hello from xclip");
    ASSERT_TRUE(logged("saved text, 16 chars", 1000)) << "a copy is a clip within a second";
    // The same text again must move the existing clip up, not add one. The check needs the
    // different wording, because logged() searches the whole log and "saved text, 16 chars" is
    // already in it.
    copyWithXclip("hello from xclip");
    EXPECT_TRUE(logged("moved up text, 16 chars"));

    copyWithXclip("hunter2", u"x-kde-passwordManagerHint"_qs);
    EXPECT_TRUE(logged("skipped, marked x-kde-passwordManagerHint"));

    // Two URIs in one copy make one clip, whose text is the two local paths joined by a newline,
    // without the scheme or the CRLFs.
    copyWithXclip("file:///tmp/one.txt\r\nfile:///tmp/two.txt\r\n", u"text/uri-list"_qs);
    EXPECT_TRUE(logged("saved 2 file(s)"));

    copyWithXclip(testPng(40, 30), u"image/png"_qs);
    EXPECT_TRUE(logged("saved image 40x30"));

    copyWithXclip("   \n  ");
    EXPECT_TRUE(logged("nothing readable"));

    const QList<Clip> clips = history();
    // Six copies since launch leave three clips: the repeat, the password hint and the blank text
    // add none. The newest comes first, so the image is at 0 and the text at 2.
    ASSERT_EQ(clips.size(), 3);
    EXPECT_EQ(clips[0].kind, Clip::Kind::image);
    EXPECT_TRUE(QFile::exists(m_home.path() + u"/.local/share/Snipwell/blobs/" + *clips[0].imageFile));
    EXPECT_EQ(clips[1].text, u"/tmp/one.txt\n/tmp/two.txt"_qs);
    EXPECT_EQ(clips[2].text, u"hello from xclip"_qs);
    EXPECT_FALSE(logText().contains("already there at launch"));
    for (const Clip &clip : clips)
        EXPECT_NE(clip.text, u"already there at launch"_qs);
}

TEST_F(TrayAppTest, copyInAnIgnoredAppIsSkipped)
{
    QWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    X11Workspace workspace;
    QString appId;
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<platform::RunningApp> app = workspace.frontmostApp();
        // The id counts only while this test's own window is in front; otherwise it stays empty
        // and the wait goes on.
        appId = app && app->window == window.winId() ? app->appId : QString();
        return !appId.isEmpty();
    })) << "the test window must be the active one";
    writePreferences({{u"ignoredApps"_qs, QJsonArray{appId}}});
    startApp();

    copyWithXclip("from a password manager");
    EXPECT_TRUE(logged("skipped, ignored app " + appId.toUtf8()));
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(TrayAppTest, aClipSavedByAnAIToolReachesTheApp)
{
    writePreferences({{u"mcpEnabled"_qs, true}, {u"mcpAllowedClients"_qs, QJsonArray{u"tester"_qs}}});
    startApp();
    // The app subscribes to the signal at the end of its launch, after the header line the
    // test waits for: a change announced before that passes unseen, so announce until heard.
    for (int attempt = 0; attempt < 10 && !logText().contains("history changed by an AI tool"); ++attempt) {
        // Each try runs a fresh server with the app's own home and session bus, so both share one
        // history and the app can hear the signal.
        QProcess server;
        server.setProcessEnvironment(environment());
        server.start(QStringLiteral(SNIPWELL_BIN), {u"--mcp"_qs});
        ASSERT_TRUE(server.waitForStarted());
        // One JSON message per line, hence the compact form. The client name matches the allowed
        // "tester", and the try number makes each text new, as in "from the AI, try 0" and then
        // "from the AI, try 1".
        server.write(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"clientInfo":{"name":"tester"}}})"
                     "\n" +
                     QJsonDocument(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                                               {u"id"_qs, 1},
                                               {u"method"_qs, u"tools/call"_qs},
                                               {u"params"_qs,
                                                QJsonObject{{u"name"_qs, u"save_clip"_qs},
                                                            {u"arguments"_qs,
                                                             QJsonObject{{u"text"_qs, QString(u"from the AI, try "_qs +
                                                                                                  QString::number(attempt))}}}}}})
                         .toJson(QJsonDocument::Compact) +
                     "\n");
        // End of input lets the server finish, which the next line waits for.
        server.closeWriteChannel();
        ASSERT_TRUE(server.waitForFinished(10000));
        // The result is dropped on purpose: this only gives the app up to a second before the loop
        // condition reads the log again.
        logged("history changed by an AI tool", 1000);
    }
    EXPECT_TRUE(logged("history changed by an AI tool"));
}
