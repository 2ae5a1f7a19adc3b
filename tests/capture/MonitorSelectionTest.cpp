#include "capture/Monitor.h"
#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSelection.h"
#include "platform/fake/FakeWorkspace.h"

#include "TestEnvironment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QMap<QString, QByteArray> text(const QByteArray &bytes)
{
    return {{u"text/plain"_qs, bytes}};
}

class MonitorSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Defaults::shared().remove(PrefKey::ignoredApps);
        Defaults::shared().setValue(PrefKey::keepSelections, true);
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        m_workspace.setFrontmost(m_editor);
        m_monitor = std::make_unique<Monitor>(m_pasteboard, m_pasteboard, m_workspace, *m_store);
        m_monitor->start();
        m_monitor->watchSelections(m_selection);
        clearLog();
    }
    void TearDown() override { Defaults::shared().remove(PrefKey::keepSelections); }

    // The user selects text in another program.
    void select(const QMap<QString, QByteArray> &content)
    {
        m_selection.select(content);
        m_pasteboard.announceSelection();
    }

    // Until the selection settled and was dealt with.
    void settle() { ASSERT_TRUE(waitUntil([&] { return !m_monitor->isSelectionPending(); }, 5000)); }

    QList<Clip> history() { return m_store->recent(20).value(); }

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    platform::FakePasteboard m_pasteboard;
    platform::FakeSelection m_selection;
    platform::FakeWorkspace m_workspace;
    std::unique_ptr<Monitor> m_monitor;
    const platform::RunningApp m_editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 100, 1};
};

} // namespace

// Guards against: a clip per dragged character, selections kept unmarked (they would crowd
// the copies with no way to filter them out), or the selection read before it settled.
TEST_F(MonitorSelectionTest, aSelectionThatStoppedChangingIsKeptOnceAndMarked)
{
    for (const char *growing : {"s", "se", "sel", "selected words"})
        select(text(growing));
    EXPECT_TRUE(m_monitor->isSelectionPending());
    EXPECT_EQ(m_selection.reads(), 0) << "nothing is read while the selection changes";
    settle();

    const QList<Clip> clips = history();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips.first().text, u"selected words");
    EXPECT_TRUE(clips.first().isSelection);
    EXPECT_EQ(clips.first().sourceBundleID, u"org.gnome.TextEditor");
    EXPECT_EQ(logMessages(), QStringList{u"selection: saved text, 14 chars from Text Editor"_qs});
    EXPECT_EQ(m_monitor->heldClipId(), std::nullopt) << "the clipboard does not hold a selection";

    // The owner taking the selection again with the same text is no new selection.
    select(text("selected words"));
    settle();
    EXPECT_EQ(logMessages().size(), 1);
}

// Guards against: a selection kept while the user is still dragging it out.
TEST_F(MonitorSelectionTest, aSelectionIsReadOnlyOnceTheMouseButtonIsUp)
{
    m_selection.setButtonHeld(true);
    select(text("still dragging"));
    ASSERT_TRUE(waitUntil([&] { return m_selection.buttonChecks() >= 2; }, 5000));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(m_monitor->isSelectionPending());
    EXPECT_EQ(m_selection.reads(), 0);

    m_selection.setButtonHeld(false);
    settle();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().text, u"still dragging");
}

// Guards against: a second clip for text also copied, and selections escaping the rules that
// keep passwords out of the history.
TEST_F(MonitorSelectionTest, selectionsThatAreNeverKept)
{
    const platform::RunningApp keepass{u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs, 7, 2};
    const struct {
        const char *name;
        QMap<QString, QByteArray> content;
        std::optional<platform::RunningApp> owner;
        QString log;
    } cases[] = {
        {"the text on the clipboard", text("copied too"), {}, u"selection: skipped, the same text is on the clipboard"_qs},
        {"an ignored app's", text("hunter2"), keepass, u"selection: skipped, ignored app org.keepassxc.KeePassXC"_qs},
        {"marked by a password manager",
         {{u"text/plain"_qs, "s3cret"}, {u"x-kde-passwordManagerHint"_qs, "secret"}},
         {},
         u"selection: skipped, marked x-kde-passwordManagerHint"_qs},
        {"an image", {{u"image/png"_qs, testPng(4, 4)}}, {}, u"selection: nothing readable"_qs},
    };
    m_pasteboard.copy(text("copied too"));
    ASSERT_TRUE(waitUntil([&] { return m_monitor->heldClipId().has_value(); }, 5000));
    const QList<Clip> copies = history();
    ASSERT_EQ(copies.size(), 1);
    for (const auto &c : cases) {
        clearLog();
        m_selection.setOwnerApp(c.owner);
        select(c.content);
        settle();
        EXPECT_EQ(history(), copies) << c.name;
        EXPECT_EQ(logMessages(), QStringList{c.log}) << c.name;
    }
}

// Guards against: selections kept without the user having asked for it.
TEST_F(MonitorSelectionTest, withTheSettingOffNothingIsWatched)
{
    Defaults::shared().setValue(PrefKey::keepSelections, false);
    select(text("not wanted"));
    EXPECT_FALSE(m_monitor->isSelectionPending());
    EXPECT_EQ(m_selection.buttonChecks(), 0);
    EXPECT_TRUE(history().isEmpty());
}
