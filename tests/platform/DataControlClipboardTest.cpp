// The Wayland clipboard through data-control, against wl-copy and wl-paste on a headless sway.
#include "SwaySession.h"
#include "TestEnvironment.h"
#include "platform/wayland/DataControlClipboard.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs each test in a sway session of its own, with the clipboard under test as one client and
// wl-copy or wl-paste as the other program. A test therefore starts with nothing copied or
// selected.
class DataControlClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning()) << m_session.failure().toStdString();
        const QProcessEnvironment environment = m_session.environment();
        // A Wayland client finds its compositor through these two variables, so they must point at
        // the session before the clipboard is created below.
        for (const char *name : {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            m_guards.push_back(
                std::make_unique<EnvironmentGuard>(name, environment.value(QLatin1StringView(name)).toUtf8()));
        m_clipboard = std::make_unique<DataControlClipboard>();
        ASSERT_TRUE(m_clipboard->isAvailable());
        ASSERT_TRUE(m_clipboard->reportsChanges());
    }

    bool copy(const QByteArray &bytes, const QStringList &arguments = {})
    {
        // Success means only that wl-copy ran. It goes on serving the copy from the background,
        // and our side may not have heard of it yet.
        return m_session.run(u"wl-copy"_qs, arguments, bytes).has_value();
    }

    // Another program's copy, counted once.
    void copyAndWait(const QByteArray &bytes, const QStringList &arguments = {})
    {
        // The count is taken before the copy starts, so the change can't slip in unseen. The wait
        // asks for exactly one more: a count already two higher would never match.
        const qint64 before = m_clipboard->changeCount();
        ASSERT_TRUE(copy(bytes, arguments));
        ASSERT_TRUE(waitUntil([&] { return m_clipboard->changeCount() == before + 1; }));
    }

    // Members are destroyed in reverse order: the clipboard goes first, while its compositor still
    // runs, then the environment guards, and the session last.
    SwaySession m_session;
    std::vector<std::unique_ptr<EnvironmentGuard>> m_guards;
    std::unique_ptr<DataControlClipboard> m_clipboard;
};

TEST_F(DataControlClipboardTest, readsAnotherProgramsCopyWithPlainTextUnderOneName)
{
    copyAndWait("grüße from wl-copy");
    const Result<QStringList> types = m_clipboard->types();
    ASSERT_TRUE(types.ok());
    // One text copy is offered under several type names. They are folded into text/plain, which
    // must appear once and not once for each alias.
    EXPECT_EQ(types.value().count(u"text/plain"_qs), 1) << types.value().join(u", ").toStdString();
    for (const char *alias : {"UTF8_STRING", "TEXT", "STRING", "text/plain;charset=utf-8"})
        EXPECT_FALSE(types.value().contains(QLatin1StringView(alias))) << alias;
    const Result<QByteArray> text = m_clipboard->data(u"text/plain"_qs, 1024);
    ASSERT_TRUE(text.ok()) << text.error().text.toStdString();
    EXPECT_EQ(QString::fromUtf8(text.value()), u"grüße from wl-copy"_qs);

    const QByteArray png = testPng(12, 8);
    copyAndWait(png, {u"--type"_qs, u"image/png"_qs});
    // The whole list is compared, so a text type left over from the first copy would fail here.
    EXPECT_EQ(m_clipboard->types().value(), QStringList{u"image/png"_qs});
    EXPECT_EQ(m_clipboard->data(u"image/png"_qs, 1024 * 1024).value(), png);
}

TEST_F(DataControlClipboardTest, refusesContentPastTheLimitAndTypesNotOffered)
{
    // 200 KiB is more than a Linux pipe holds by default (64 KiB), so the data can't arrive in one
    // piece and the sender still has bytes to write when the reader stops at its limit of 1000.
    copyAndWait(QByteArray(200 * 1024, 'x'));
    const Result<QByteArray> large = m_clipboard->data(u"text/plain"_qs, 1000);
    ASSERT_FALSE(large.ok());
    EXPECT_EQ(large.error().code, platform::ClipboardReader::tooLarge);
    const Result<QByteArray> missing = m_clipboard->data(u"image/png"_qs, 1000);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, platform::ClipboardReader::notOffered);
    // The reader that gave up left nothing behind: the next read works.
    EXPECT_EQ(m_clipboard->data(u"text/plain"_qs, 300 * 1024).value().size(), 200 * 1024);
}

TEST_F(DataControlClipboardTest, ownWritesAreServedToOthersAndCountedOnce)
{
    int fetches = 0;
    m_clipboard->setFetchedHandler([&fetches] { ++fetches; });
    const qint64 before = m_clipboard->changeCount();
    m_clipboard->writeText(u"written by us"_qs, std::nullopt, u"<b>written</b> by us"_qs);
    // Our own write counts at once, before the event loop has run, so the compositor's later
    // report must not add a second change.
    EXPECT_EQ(m_clipboard->changeCount(), before + 1);
    // The fallback text tells a failed wl-paste from one that printed nothing.
    EXPECT_EQ(m_session.run(u"wl-paste"_qs, {u"--no-newline"_qs}).value_or("(nothing)"), "written by us");
    EXPECT_EQ(m_session.run(u"wl-paste"_qs, {u"--no-newline"_qs, u"--type"_qs, u"text/html"_qs}).value_or("(nothing)"),
              "<b>written</b> by us");
    // One fetch for each wl-paste run above is the least there must be; further requests by the
    // same program are allowed.
    EXPECT_TRUE(waitUntil([&] { return fetches >= 2; })) << "each fetch by another program is told";
    // The compositor's report of our own selection is no change of another program's.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(m_clipboard->changeCount(), before + 1);
}

TEST_F(DataControlClipboardTest, anOwnerThatQuitsIsReportedGoneButOurOwnClearIsNot)
{
    int gone = 0;
    m_clipboard->setOwnerGoneHandler([&gone] { ++gone; });
    ASSERT_TRUE(m_clipboard->start().ok());
    QProcess owner;
    // Kept in the foreground, wl-copy is the very process that owns the selection, so terminate()
    // below ends the owner. Otherwise the serving copy would live on in the background.
    m_session.start(owner, u"wl-copy"_qs, {u"--foreground"_qs, u"short-lived"_qs});
    // The session began with an empty clipboard, so readable types mean that the new owner has
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return m_clipboard->types().ok(); }));
    owner.terminate();
    ASSERT_TRUE(owner.waitForFinished(5000));
    EXPECT_TRUE(waitUntil([&] { return gone == 1; }));
    EXPECT_FALSE(m_clipboard->types().ok()) << "nobody owns the clipboard now";

    // Writing and clearing leaves the clipboard without an owner as before, but this time by our
    // own doing, so the count of lost owners must stay at 1.
    m_clipboard->writeText(u"ours"_qs, std::nullopt, std::nullopt);
    m_clipboard->clear();
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(gone, 1);
}

// Guards against: the primary selection unseen, mixed up with the clipboard, or an emptied
// one taken for a new selection.
TEST_F(DataControlClipboardTest, thePrimarySelectionIsReportedAndReadApartFromTheClipboard)
{
    ASSERT_TRUE(m_clipboard->watchesPrimarySelection());
    int selections = 0;
    m_clipboard->setSelectionChangedHandler([&selections] { ++selections; });
    copyAndWait("on the clipboard");
    // The same reader is used through the whole test, so it has to follow the selection from empty
    // to filled and back to empty.
    platform::ClipboardReader &primary = m_clipboard->primarySelection();
    ASSERT_FALSE(primary.types().ok()) << "nothing selected yet";
    EXPECT_EQ(primary.types().error().code, platform::ClipboardReader::notOffered);

    const qint64 before = m_clipboard->changeCount();
    ASSERT_TRUE(copy("gewählt mit der Maus", {u"--primary"_qs}));
    ASSERT_TRUE(waitUntil([&] { return selections == 1; }));
    EXPECT_EQ(m_clipboard->changeCount(), before) << "a selection is no change of the clipboard";
    EXPECT_EQ(primary.types().value(), QStringList{u"text/plain"_qs});
    EXPECT_EQ(QString::fromUtf8(primary.data(u"text/plain"_qs, 1024).value()), u"gewählt mit der Maus"_qs);
    EXPECT_EQ(m_clipboard->data(u"text/plain"_qs, 1024).value(), "on the clipboard");
    // The limit counts bytes and holds for this reader too: the selected text has 20 characters
    // but 21 bytes in UTF-8, well past 5.
    EXPECT_EQ(primary.data(u"text/plain"_qs, 5).error().code, platform::ClipboardReader::tooLarge);

    ASSERT_TRUE(m_session.run(u"wl-copy"_qs, {u"--primary"_qs, u"--clear"_qs}).has_value());
    // Clearing must not call the selection handler, so the wait watches the types instead of the
    // counter.
    EXPECT_TRUE(waitUntil([&] { return !primary.types().ok(); }));
    EXPECT_EQ(selections, 1) << "an emptied selection is nothing to keep";
    EXPECT_EQ(m_clipboard->changeCount(), before);
}

// Guards against: Shift+Insert pasting nothing on Wayland, our own primary write taken for
// the user's selection, or it replacing the clipboard.
TEST_F(DataControlClipboardTest, ourPrimaryWriteIsPastedByOthersAndIsNoSelection)
{
    int selections = 0;
    m_clipboard->setSelectionChangedHandler([&selections] { ++selections; });
    // The clipboard is filled first, so that a primary write landing there by mistake would show
    // as changed text or a higher count.
    copyAndWait("stays on the clipboard");
    const qint64 before = m_clipboard->changeCount();
    m_clipboard->writePrimary(u"for shift insert"_qs);
    EXPECT_EQ(m_session.run(u"wl-paste"_qs, {u"--primary"_qs, u"--no-newline"_qs}).value_or("(nothing)"),
              "for shift insert");
    EXPECT_EQ(m_session.run(u"wl-paste"_qs, {u"--no-newline"_qs}).value_or("(nothing)"), "stays on the clipboard");
    // Gives the compositor time to report our own primary write back; only after that does a count
    // of 0 show that the report was ignored.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(m_clipboard->changeCount(), before);
}

} // namespace
