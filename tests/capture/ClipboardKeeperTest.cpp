#include "capture/ClipboardKeeper.h"
#include "capture/Monitor.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/fake/FakeClipboardManager.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QMap<QString, QByteArray> formattedCopy{{u"text/plain"_qs, "kept words"},
                                              {u"text/html"_qs, "<b>kept</b> words"},
                                              {u"application/x-editor-internal"_qs, "\x01\x02"}};

class ClipboardKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Defaults::shared().remove(PrefKey::ignoredApps);
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        m_workspace.setFrontmost(m_editor);
        m_monitor = std::make_unique<Monitor>(m_pasteboard, m_pasteboard, m_workspace, *m_store);
        m_keeper = std::make_unique<ClipboardKeeper>(m_manager, *m_monitor, *m_store);
        m_keeper->start();
    }

    // Another program copies, and the monitor has read and handled it.
    void copy(const QMap<QString, QByteArray> &content)
    {
        m_pasteboard.copy(content);
        m_monitor->tick();
        ASSERT_TRUE(waitUntil([&] { return !m_monitor->isReading(); }, 5000));
    }

    // The owner goes without a word: the clipboard is empty, and the X server says so.
    void ownerVanishes()
    {
        m_pasteboard.vanish();
        m_manager.ownerGone();
    }

    qsizetype historySize() { return m_store->count().value(); }

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    platform::FakePasteboard m_pasteboard;
    platform::FakeWorkspace m_workspace;
    platform::FakeClipboardManager m_manager;
    std::unique_ptr<Monitor> m_monitor;
    std::unique_ptr<ClipboardKeeper> m_keeper;
    const platform::RunningApp m_editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 100, 1};
};

} // namespace

// Guards against: the clipboard left empty when its owner vanishes, the clip put back
// without its rich text, and putting back counted as a copy.
TEST_F(ClipboardKeeperTest, aVanishedOwnersClipIsPutBackWithItsFormats)
{
    ASSERT_TRUE(m_manager.started());
    copy(formattedCopy);
    ASSERT_EQ(historySize(), 1);
    ownerVanishes();
    EXPECT_EQ(m_pasteboard.text(), u"kept words"_qs);
    EXPECT_EQ(m_pasteboard.content().value(u"text/html"_qs), "<b>kept</b> words");
    m_monitor->tick();
    EXPECT_FALSE(m_monitor->isReading()) << "an own write is not read again";
    EXPECT_EQ(historySize(), 1);
}

// Guards against: a password manager's copy brought back after the manager took it away,
// and a clip removed from the history coming back.
TEST_F(ClipboardKeeperTest, contentNotInTheHistoryIsNeverPutBack)
{
    const struct {
        const char *name;
        QMap<QString, QByteArray> content;
        std::optional<platform::RunningApp> app;
    } cases[] = {
        {"marked_secret", {{u"text/plain"_qs, "hunter2"}, {u"x-kde-passwordManagerHint"_qs, "secret"}}, {}},
        {"ignored_app", {{u"text/plain"_qs, "hunter3"}}, platform::RunningApp{u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs, 7, 2}},
        {"nothing_readable", {{u"application/x-unknown"_qs, "?"}}, {}},
    };
    copy({{u"text/plain"_qs, "an older clip"}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_workspace.setFrontmost(c.app ? c.app : m_editor);
        copy(c.content);
        ownerVanishes();
        EXPECT_TRUE(m_pasteboard.content().isEmpty()) << "nothing put back, not even the older clip";
        EXPECT_FALSE(m_manager.handOver(c.content)) << "nor taken over from a quitting program";
        EXPECT_TRUE(m_pasteboard.content().isEmpty());
    }

    m_workspace.setFrontmost(std::nullopt);
    copy({{u"text/plain"_qs, "removed later"}});
    const QString id = *m_monitor->heldClipId();
    ASSERT_TRUE(m_store->remove(id).ok());
    ownerVanishes();
    EXPECT_TRUE(m_pasteboard.content().isEmpty());
}

// Guards against: formats the history does not keep lost on a hand-over, and the handed
// over content captured as a new copy.
TEST_F(ClipboardKeeperTest, aHandOverIsKeptExactlyAsOffered)
{
    copy(formattedCopy);
    EXPECT_TRUE(m_manager.handOver(formattedCopy));
    EXPECT_EQ(m_pasteboard.content(), formattedCopy);
    m_monitor->tick();
    EXPECT_FALSE(m_monitor->isReading());
    EXPECT_EQ(historySize(), 1);

    // Marked content is refused even when the history holds the clip before it.
    QMap<QString, QByteArray> marked = formattedCopy;
    marked.insert(u"org.nspasteboard.ConcealedType"_qs, "");
    EXPECT_FALSE(m_manager.handOver(marked));
}

// Guards against: an owner that goes while its copy is still read deciding on the clip
// before it.
TEST_F(ClipboardKeeperTest, anOwnerGoneDuringTheReadOfItsCopyIsDecidedByThatCopy)
{
    copy({{u"text/plain"_qs, "the clip before"}});
    m_pasteboard.copy({{u"text/plain"_qs, "the last copy"}});
    m_monitor->tick();
    ASSERT_TRUE(m_monitor->isReading());
    const qint64 changes = m_pasteboard.changeCount();
    m_manager.ownerGone();
    ASSERT_TRUE(waitUntil([&] { return !m_monitor->isReading(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pasteboard.changeCount(), changes + 1) << "put back once the read ended";
    EXPECT_EQ(m_pasteboard.text(), u"the last copy"_qs);
    EXPECT_EQ(m_monitor->heldClipId(), m_store->recent(1).value().first().id);
}
