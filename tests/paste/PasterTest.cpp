#include "core/Log.h"
#include "paste/Foreground.h"
#include "paste/Paster.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class PasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Services services;
        services.workspace = &m_workspace;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        platform::install(services);
        Log::drain();
        QFile::remove(Log::path());
    }
    void TearDown() override { platform::install({}); }

    static QByteArray logText()
    {
        Log::drain();
        QFile file(Log::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    platform::FakeWorkspace m_workspace;
    platform::FakeKeyPoster m_poster;
    Clip m_clip = Clip::make(Clip::Kind::text, u"paste me"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, false, QDateTime::currentDateTimeUtc());
};

} // namespace

TEST(PasterTerminals, terminalsPasteWithShift)
{
    const struct {
        const char *appId;
        bool terminal;
    } cases[] = {
        {"org.gnome.Terminal", true}, {"gnome-terminal", true},  {"org.kde.konsole", true},
        {"kitty", true},              {"Alacritty", true},       {"org.wezfurlong.wezterm", true},
        {"net.brindlecove.velvix", true}, {"xterm", true},       {"org.gnome.TextEditor", false},
        {"firefox", false},           {"org.example.footnotes", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Paster::isTerminal({QString::fromLatin1(c.appId), {}, 0, 0}), c.terminal) << c.appId;
}

TEST_F(PasterTest, pastesIntoTheFrontmostAppAfterAShortDelay)
{
    m_workspace.setFrontmost(platform::RunningApp{u"org.gnome.Terminal"_qs, u"Terminal"_qs, 5, 9});
    Paster::postPaste(m_clip);
    EXPECT_TRUE(m_poster.posted().isEmpty()) << "the key press waits 0.08 s";
    ASSERT_TRUE(waitUntil([&] { return !m_poster.posted().isEmpty(); }, 2000));
    EXPECT_EQ(m_poster.posted(), QList<platform::PasteChord>{platform::PasteChord::ctrlShiftV});
    EXPECT_TRUE(logText().contains("pasted text, 8 chars into Terminal"));
}

TEST_F(PasterTest, requestLogsTheAnswer)
{
    EXPECT_TRUE(Paster::request());
    m_poster.setAllowed(false);
    EXPECT_FALSE(Paster::request());
    EXPECT_TRUE(logText().contains("paste permission requested; accessibility true, post events true\n"));
    EXPECT_TRUE(logText().contains("paste permission requested; accessibility false, post events false\n"));
}

TEST_F(PasterTest, withoutPermissionItOnlyCopies)
{
    m_poster.setAllowed(false);
    Paster::postPaste(m_clip);
    EXPECT_TRUE(logText().contains("picked text, 8 chars: copied only (no paste permission); target ?"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_poster.posted().isEmpty());
}

TEST_F(PasterTest, previousAppIsTheFrontmostOneUnlessItIsSnipwell)
{
    const platform::RunningApp editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 5, 9};
    const platform::RunningApp snipwell{Foreground::ownAppId, u"Snipwell"_qs, 6, 10};
    m_workspace.setFrontmost(editor);
    EXPECT_EQ(Foreground::previousApp(std::nullopt), editor);
    m_workspace.setFrontmost(snipwell);
    EXPECT_EQ(Foreground::previousApp(editor), editor) << "Snipwell's own window keeps the remembered app";
    m_workspace.setFrontmost(std::nullopt);
    EXPECT_EQ(Foreground::previousApp(editor), std::nullopt) << "no frontmost app is not Snipwell";
}

// Guards against: a second paste replacing the clipboard before the first target fetched
// the clip, which pastes the second clip twice.
TEST_F(PasterTest, aPasteWritesOnlyAfterThePreviousTargetFetched)
{
    platform::FakePasteboard pasteboard;
    platform::Services services = platform::services();
    services.pasteboard = &pasteboard;
    platform::install(services);
    const Clip first = Clip::make(Clip::Kind::text, u"first"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, false, QDateTime::currentDateTimeUtc());
    const Clip second = Clip::make(Clip::Kind::text, u"second"_qs, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    Paster::paste(first, [&] { pasteboard.writeText(u"first"_qs, std::nullopt, std::nullopt); });
    Paster::paste(second, [&] { pasteboard.writeText(u"second"_qs, std::nullopt, std::nullopt); });
    EXPECT_EQ(pasteboard.text(), u"first"_qs);

    ASSERT_TRUE(waitUntil([&] { return m_poster.posted().size() == 1; }, 2000));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(pasteboard.text(), u"first"_qs) << "the clipboard is kept until the target fetched it";
    pasteboard.fetch();
    ASSERT_TRUE(waitUntil([&] { return m_poster.posted().size() == 2; }, 2000));
    EXPECT_EQ(pasteboard.text(), u"second"_qs);
    pasteboard.fetch();
}

// Guards against: "pasted" logged for a chord that reached no one.
TEST_F(PasterTest, aKeyHeldPastTheTimeoutIsAFailureNotAPaste)
{
    m_workspace.setFrontmost(platform::RunningApp{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 5, 9});
    m_poster.setKeyHeld(true);
    Paster::postPaste(m_clip);
    ASSERT_TRUE(waitUntil([&] { return logText().contains("paste failed"); }, 3000));
    EXPECT_TRUE(m_poster.posted().isEmpty());
    EXPECT_TRUE(logText().contains(
        "paste failed: a key is still held; text, 8 chars is on the clipboard; target Text Editor"));
    EXPECT_FALSE(logText().contains("pasted"));
}
