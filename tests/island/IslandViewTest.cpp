// The island's window parts on Qt's offscreen platform, with fake desktop services: the
// texts it shows, the row menu, the caches, and a pick from the controller.
#include "NoIslandActions.h"
#include "ui/AppIcons.h"
#include "island/Island.h"
#include "island/IslandModel.h"
#include "island/IslandPanel.h"
#include "island/IslandRow.h"
#include "island/IslandView.h"
#include "ui/Thumbnails.h"
#include "capture/Monitor.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "paste/KeyCombo.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakePanelHost.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include "../store/StoreFixture.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {

// Runs the island's model, view, row menu, thumbnails and app icons against fake desktop services,
// and asserts on the texts, actions, cached sizes and windows that result. The fixture below
// installs the fakes before a test body runs and takes them away afterwards, so a test steers the
// desktop through the fakes and reads the outcome back from them. View tests join an IslandModel
// and an IslandView to callbacks that can record what was asked for. Whole-island tests build an
// Island on the store and the Monitor, feed it keys or pointer events, and wait on the event loop
// where the result arrives later.
QStringList titles(const QMenu &menu)
{
    QStringList list;
    // Separators become "--", so one list comparison checks the order of the entries and where the
    // groups divide.
    for (const QAction *action : menu.actions())
        list.append(action->isSeparator() ? u"--"_qs : action->text());
    return list;
}

// Store changes reach a model through the event loop, so a test that adds clips after building its
// model has to wait before reading them. Clips added before the model or island is built are there
// from the start.
class IslandViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the Monitor at the end of SetUp is built on store().
        StoreFixture::SetUp();
        // These settings live in shared defaults that outlast a test. Some tests below change
        // them, so without the removal the expected default shortcut and hover behaviour would
        // depend on which test ran before.
        for (const QString &key : {PrefKey::shortcutIsland, PrefKey::shortcutLibrary, PrefKey::shortcutQueue,
                                   PrefKey::islandOpensOnHover, PrefKey::hoverWithoutNotch})
            Defaults::shared().remove(key);
        platform::Services services;
        // One fake is both the pasteboard and its reader, so what a pick writes is what
        // m_pasteboard.text() shows to the test.
        services.pasteboard = &m_pasteboard;
        services.clipboardReader = &m_pasteboard;
        services.workspace = &m_workspace;
        // The key poster also answers for permissions: setAllowed() decides whether the island
        // believes it can paste, setRefusing() whether a key press then fails.
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        services.keyboardLayout = &m_layout;
        services.panelHost = &m_panelHost;
        platform::install(services);
        // Shortcut texts take their letter from the keyboard layout. These two key codes give the
        // N and the Q that the queue line is expected to name.
        m_layout.setCharacter(45, u"n"_qs);
        m_layout.setCharacter(12, u"q"_qs);
        m_monitor = std::make_unique<Monitor>(m_pasteboard, m_pasteboard, m_workspace, store());
    }

    void TearDown() override
    {
        // Taken down in the reverse of SetUp: the monitor was built on the fakes and the store, so
        // it goes while they still stand.
        m_monitor.reset();
        // The installed services hold addresses of this fixture's members. Clearing them here
        // keeps those pointers from outliving the fixture.
        platform::install({});
    }

    platform::FakePasteboard m_pasteboard;
    platform::FakeWorkspace m_workspace;
    platform::FakeKeyPoster m_poster;
    platform::FakeKeyboardLayout m_layout;
    platform::FakePanelHost m_panelHost;
    // A pointer rather than a plain member, because it can be built only once the store is set up
    // and must go before the services do.
    std::unique_ptr<Monitor> m_monitor;
    // The starting set of callbacks. Tests that watch for actions copy it and replace the ones
    // they record.
    IslandActions m_actions = noIslandActions();
};

} // namespace

TEST_F(IslandViewTest, hintAndQueueLineTellWhatWillHappen)
{
    IslandModel model(store());
    IslandView view(model, m_actions);

    // Two flags make the hint: canPaste picks "paste" or "copy", keyboard picks the click wording
    // or the key wording. The four combinations are walked through one change at a time.
    model.setCanPaste(false);
    EXPECT_EQ(view.hint(), u"Click to copy");
    model.setCanPaste(true);
    EXPECT_EQ(view.hint(), u"Click to paste");
    model.setKeyboard(true);
    EXPECT_EQ(view.hint(), u"Up/Down, Return to paste, Ctrl 1-9");
    model.setCanPaste(false);
    EXPECT_EQ(view.hint(), u"Up/Down, Return to copy, Ctrl 1-9") << "where nothing pastes, Return copies";
    model.setCanPaste(true);

    EXPECT_EQ(view.queueLine(), QString()) << "no line while the queue is empty";
    model.setQueued(3);
    EXPECT_EQ(view.queueLine(), u"Paste queue: 3 left, Ctrl+Super+N pastes the next");
    // A queue shortcut of the user's own (Super+Alt+Q) is the one named.
    Prefs::setShortcut(PrefKey::shortcutQueue, KeyCombo{12, KeyCombo::control | KeyCombo::option}.storage());
    model.setQueued(2);
    // The stored control flag reads as Super and option as Alt, and key code 12 is Q in the fake
    // layout, which together give Alt+Super+Q.
    EXPECT_EQ(view.queueLine(), u"Paste queue: 2 left, Alt+Super+Q pastes the next");
}

TEST_F(IslandViewTest, anEmptyListSaysWhy)
{
    IslandModel model(store());
    IslandView view(model, m_actions);
    EXPECT_EQ(view.emptyText(), u"Nothing copied yet");

    addText(u"something"_qs);
    // The spy starts after the clip was added, so the wait succeeds only if the model announces
    // the change later, from the event loop.
    QSignalSpy refreshed(&model, &IslandModel::clipsChanged);
    ASSERT_TRUE(refreshed.wait(2000));
    EXPECT_EQ(view.emptyText(), QString());
    // A query takes effect within the call, unlike a store change, so the text can be checked
    // without waiting.
    model.setQuery(u"zzz"_qs);
    EXPECT_EQ(view.emptyText(), u"No clips match");
}

// Guards against: offering to type an image into a terminal agent, or a menu out of order.
TEST_F(IslandViewTest, rowMenuTitlesInOrder)
{
    // The second value is the label the submenu shows. The first is the agent's name, which
    // menuItemsCallTheirActions receives in its callback.
    const QList<VelvixLink::Agent> agents{{u"p1"_qs, u"api"_qs, {}}, {u"p2"_qs, u"web"_qs, {}}};
    Clip text = textClip(u"words"_qs);
    Clip pinned = text;
    pinned.pinned = true;
    const Clip image = imageClip(testPng(4, 3));
    const QStringList plain{u"Paste"_qs, u"Copy"_qs, u"Pin"_qs, u"Add to Paste Queue"_qs, u"--"_qs,
                            u"Remove from Snipwell"_qs};
    QStringList withAgents = plain;
    // Index 4 is the separator's place in the plain list, so the agent entry lands after "Add to
    // Paste Queue" and stays in the upper group.
    withAgents.insert(4, u"Send to Velvix Agent"_qs);
    QStringList unpin = plain;
    unpin[2] = u"Unpin"_qs;

    const struct {
        const char *name;
        Clip clip;
        QList<VelvixLink::Agent> agents;
        QStringList titles;
    } cases[] = {
        {"text, no agents", text, {}, plain},
        {"pinned text", pinned, {}, unpin},
        {"text with agents", text, agents, withAgents},
        {"image with agents", image, agents, plain},
    };
    IslandModel model(store());
    IslandView view(model, m_actions);
    for (const auto &c : cases) {
        // The cases share one model and view, so the agents are set each time, even to an empty
        // list. Otherwise one case's agents would show up in the next one's menu.
        model.setAgents(c.agents);
        const std::unique_ptr<QMenu> menu = view.rowMenu(c.clip);
        EXPECT_EQ(titles(*menu), c.titles) << c.name;
        if (c.titles.contains(u"Send to Velvix Agent"_qs)) {
            const QMenu *submenu = menu->actions().at(4)->menu();
            // Stops the test before the submenu is dereferenced if the entry is a plain action.
            ASSERT_TRUE(submenu) << c.name;
            EXPECT_EQ(titles(*submenu), (QStringList{u"api"_qs, u"web"_qs})) << c.name;
        }
    }
}

TEST_F(IslandViewTest, menuItemsCallTheirActions)
{
    QStringList called;
    IslandActions actions = m_actions;
    actions.paste = [&](const Clip &) { called.append(u"paste"_qs); };
    actions.enqueue = [&](const Clip &) { called.append(u"enqueue"_qs); };
    actions.sendToAgent = [&](const Clip &, const VelvixLink::Agent &agent) { called.append(agent.name); };
    IslandModel model(store());
    model.setAgents({{u"p1"_qs, u"api"_qs, {}}});
    IslandView view(model, actions);
    const std::unique_ptr<QMenu> menu = view.rowMenu(textClip(u"words"_qs));
    // The positions follow the order that rowMenuTitlesInOrder fixes: 0 pastes, 3 adds to the
    // queue, 4 holds the agents. A change to the menu's order has to be made in both tests.
    menu->actions().at(0)->trigger();
    menu->actions().at(3)->trigger();
    menu->actions().at(4)->menu()->actions().at(0)->trigger();
    // The last entry is "p1", the agent's name, and not the label "api" that was clicked. The
    // calls are recorded by the time trigger() returns, so there is no wait.
    EXPECT_EQ(called, (QStringList{u"paste"_qs, u"enqueue"_qs, u"p1"_qs}));
}

// Guards against: nine 4K screenshots held at full size in memory, or a broken file
// taking a row's text with it.
TEST_F(IslandViewTest, thumbnailsAreDecodedAtTheSizeShown)
{
    const QString big = folder() + u"/big.png";
    ASSERT_TRUE(QImage(3840, 2160, QImage::Format_RGB32).save(big));
    const QString broken = folder() + u"/broken.png";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A PNG's signature and header chunk take 33 bytes, so a file cut at 30 ends before any pixel
    // data and cannot be decoded.
    file.write(testPng(40, 30).left(30));
    file.close();

    Thumbnails &thumbnails = Thumbnails::shared();
    // Watching starts before the first request so that neither signal is missed.
    QSignalSpy ready(&thumbnails, &Thumbnails::ready);
    EXPECT_TRUE(thumbnails.image(big, QSize(120, 48)).isNull()) << "decoded off the main thread first";
    EXPECT_TRUE(thumbnails.image(broken, QSize(120, 48)).isNull());
    // The signal also comes for the broken file. Waiting for two covers both outcomes, after which
    // a null image means a failed decode rather than one still under way.
    ASSERT_TRUE(waitUntil([&] { return ready.size() == 2; }, 10000));
    // The picture is fitted inside the box with its proportions kept. Height is the limit here: 48
    // x 3840 / 2160 is 85.3, so the result is 85 x 48.
    EXPECT_EQ(thumbnails.image(big, QSize(120, 48)).size(), QSize(85, 48));
    EXPECT_TRUE(thumbnails.image(broken, QSize(120, 48)).isNull());
    EXPECT_EQ(ready.size(), 2) << "a file that did not decode is not tried again";
    EXPECT_EQ(Thumbnails::decode(folder() + u"/missing.png", QSize(60, 24)), QImage());
    // decode() works in the calling thread and returns its result directly, without the cache or
    // the signal. Both sides of the box exceed the picture, so the size stays as it was.
    const QImage small = Thumbnails::decode(big, QSize(6000, 6000));
    EXPECT_EQ(small.size(), QSize(3840, 2160)) << "never enlarged";
}

// Guards against: a FIFO or a device standing where an image file was stored, which would
// hang the thumbnail thread for good or fill memory.
TEST_F(IslandViewTest, aThumbnailOfSomethingThatIsNoRegularFileIsNeverRead)
{
    // Opening a FIFO for reading blocks until something opens it for writing, and nothing here
    // does.
    const QString fifo = folder() + u"/fifo.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeros = folder() + u"/zeros.png";
    // The link has an image's name, but reading its target yields zero bytes without end, so the
    // check has to look at what the link leads to.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, zeros));
    // decode() is called on the test's own thread, so a path that was opened and read after all
    // would stall the test itself.
    for (const QString &path : {fifo, zeros})
        EXPECT_TRUE(Thumbnails::decode(path, QSize(120, 48)).isNull()) << qPrintable(path);
}

TEST_F(IslandViewTest, thumbnailCacheStaysWithinItsBound)
{
    const QString path = folder() + u"/shot.png";
    ASSERT_TRUE(QImage(1600, 1000, QImage::Format_RGB32).save(path));
    // The height asked for drops by one each time, from 1000 down to 961, so no request repeats an
    // earlier size and each one needs its own decode.
    Thumbnails &thumbnails = Thumbnails::shared();
    // Forty sizes of 1600 x 1000 at 4 bytes a pixel: 256 MB if nothing were let go.
    for (int i = 0; i < 40; ++i)
        (void)thumbnails.image(path, QSize(1600, 1000 - i));
    // Decoding goes on in the background, so the byte count is meaningful only once the requests
    // are finished.
    thumbnails.waitForDecodes();
    // The upper bound alone would also pass with a cache that keeps nothing, hence the lower one
    // after it.
    EXPECT_LE(thumbnails.cachedBytes(), Thumbnails::cacheBytes);
    EXPECT_GT(thumbnails.cachedBytes(), Thumbnails::cacheBytes / 2) << "the cache is used";
}

TEST_F(IslandViewTest, appIconsComeFromDesktopEntries)
{
    const QString iconFile = folder() + u"/editor.png";
    ASSERT_TRUE(QImage(16, 16, QImage::Format_ARGB32).save(iconFile));
    m_workspace.installEntry(u"org.example.Editor"_qs, u"/usr/share/applications/org.example.Editor.desktop"_qs,
                             iconFile);
    EXPECT_FALSE(AppIcons::icon(u"org.example.Editor"_qs).isNull());
    EXPECT_TRUE(AppIcons::icon(u"org.example.NotInstalled"_qs).isNull());
    // A clip may have no source app. That gives a null icon, just as an app without an installed
    // entry does.
    EXPECT_TRUE(AppIcons::icon(std::nullopt).isNull());
    // Installed later: found then, since a miss is not remembered.
    m_workspace.installEntry(u"org.example.Later"_qs, u"/x/org.example.Later.desktop"_qs, iconFile);
    EXPECT_FALSE(AppIcons::icon(u"org.example.Later"_qs).isNull());
}

// Guards against: a pick that leaves the island open, or pastes before the clip is on the
// clipboard.
TEST_F(IslandViewTest, aPickPutsTheClipOnTheClipboardClosesAndPastes)
{
    addText(u"older"_qs);
    addText(u"newest"_qs);
    Island island(store(), *m_monitor);
    island.open(true);
    ASSERT_TRUE(island.model().expanded());
    EXPECT_TRUE(m_panelHost.watching()) << "a click elsewhere closes an open island";

    QKeyEvent ctrl2(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier, 19, 0, 0, u"2"_qs);
    // The newest clip is row 1, so Ctrl+2 picks "older". Picking the second row shows that the
    // digit counts, not just the first row or the selection.
    EXPECT_TRUE(island.handleKey(ctrl2));
    // The clipboard is written after handleKey() returns. Once the text is there the island must
    // already be closed, so the next two checks do not wait, while the key press may come later
    // still.
    EXPECT_TRUE(waitUntil([&] { return m_pasteboard.text() == u"older"; }, 2000));
    EXPECT_FALSE(island.model().expanded());
    EXPECT_FALSE(m_panelHost.watching());
    EXPECT_TRUE(waitUntil([&] { return m_poster.posted().size() == 1; }, 2000)) << "the paste key press follows";
}

TEST_F(IslandViewTest, theShortcutClosesAnOpenIslandAndAClickElsewhereToo)
{
    Island island(store(), *m_monitor);
    island.open(true);
    // Ctrl+Super+V: the island's own shortcut reaches it while it holds the keyboard.
    QKeyEvent shortcut(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::MetaModifier, 9, 0, 0, u"v"_qs);
    EXPECT_TRUE(island.handleKey(shortcut));
    EXPECT_FALSE(island.model().expanded());

    island.toggle();
    ASSERT_TRUE(island.model().expanded());
    // The host reports a press with the id of the window it landed on. The panel's own id is
    // ignored; the other id below belongs to no part of the island and closes it.
    m_panelHost.press(island.panel()->winId());
    EXPECT_TRUE(island.model().expanded()) << "a press on the island itself";
    m_panelHost.press(0x5000001);
    EXPECT_FALSE(island.model().expanded());
}

TEST_F(IslandViewTest, openingStartsFromTheLatestClipsAndTheFirstRow)
{
    addText(u"alpha"_qs);
    addText(u"beta"_qs);
    Island island(store(), *m_monitor);
    island.open(true);
    // Leaves behind what a new opening must not inherit: a query that hides "beta" and a selection
    // that was moved.
    island.model().setQuery(u"alp"_qs);
    island.model().moveSelection(1);
    island.close();
    island.open(true);
    EXPECT_EQ(island.model().query(), QString());
    EXPECT_EQ(island.model().selection(), 0);
    EXPECT_EQ(island.model().clips().size(), 2);
}

// Guards against: a pick that closes as if it had pasted where nothing can press keys (no
// route at all, or one that refuses the key press on the way), leaving the user waiting for
// a paste that never comes.
TEST_F(IslandViewTest, aPickThatCannotPasteCopiesAndSaysToPressCtrlV)
{
    addText(u"only copied"_qs);
    // The first case knows beforehand that it cannot paste; the second finds out only when the
    // press is sent. The user sees the same notice in both, and the log line tells them apart.
    const struct {
        const char *name;
        bool allowed;
        bool refusing;
        const char *logged;
    } cases[] = {
        {"no way to press keys", false, false, "copied only (no paste permission)"},
        {"the key press refused", true, true, "paste failed: the key press could not be sent"},
    };
    for (const auto &c : cases) {
        m_poster.setAllowed(c.allowed);
        m_poster.setRefusing(c.refusing);
        // Both cases copy the same clip. Without this reset the second would find "only copied"
        // left from the first and pass without copying anything.
        m_pasteboard.copy({{u"text/plain"_qs, "before"}});
        Island island(store(), *m_monitor);
        island.open(true);
        EXPECT_EQ(island.model().canPaste(), c.allowed) << c.name;
        // Emptied just before the pick, so the expected message must come from this case.
        clearLog();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        EXPECT_TRUE(island.handleKey(enter)) << c.name;
        EXPECT_TRUE(waitUntil([&] { return m_pasteboard.text() == u"only copied"; }, 2000)) << c.name;
        EXPECT_TRUE(waitUntil([&] { return island.view()->noticeLine() == u"Copied: press Ctrl+V"; }, 2000))
            << c.name;
        EXPECT_TRUE(island.model().expanded()) << c.name << ": the island stays to say it";
        // A refused press is not recorded by the fake either, so the list is empty in both cases.
        EXPECT_TRUE(m_poster.posted().isEmpty()) << c.name;
        EXPECT_TRUE(logMessages().join(u'\n').contains(QLatin1StringView(c.logged))) << c.name;
        // The notice closes the island by itself after copiedNoticeMs; the extra second is slack
        // for a slow machine.
        EXPECT_TRUE(waitUntil([&] { return !island.model().expanded(); }, Island::copiedNoticeMs + 1000))
            << c.name << ": then it goes";
        island.open(true);
        EXPECT_EQ(island.view()->noticeLine(), QString()) << c.name << ": the next opening starts without it";
        island.close();
    }
}

// Guards against: hovering that never opens the island on a screen without a compositor, or
// a closed island that shows where it must be invisible.
TEST_F(IslandViewTest, hoveringCatchesThePointerWhereTheClosedIslandSits)
{
    Prefs::setValue(PrefKey::islandOpensOnHover, true);
    Prefs::setValue(PrefKey::hoverWithoutNotch, false);
    {
        // The inner scope ends this island before the next is built, because both would work on
        // the same fake panel host.
        Island island(store(), *m_monitor);
        EXPECT_FALSE(island.hoverEnabled()) << "screens without a notch need the user's consent";
        EXPECT_FALSE(m_panelHost.hoverArea());
        EXPECT_FALSE(island.panel()->isVisible());
    }

    Prefs::setValue(PrefKey::hoverWithoutNotch, true);
    Island island(store(), *m_monitor);
    ASSERT_TRUE(island.hoverEnabled());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(m_panelHost.hoverArea()) << "no compositor: an input-only area stands in";
    // The area is 200 x 24, centred on the top edge. On a screen 800 wide that starts at 0, its
    // left side is at (800 - 200) / 2 = 300.
    EXPECT_EQ(*m_panelHost.hoverArea(), QRect(screen.left() + (screen.width() - 200) / 2, screen.top(), 200, 24));
    EXPECT_FALSE(island.panel()->isVisible()) << "nothing drawn without a compositor";

    m_panelHost.cross(true);
    EXPECT_TRUE(waitUntil([&] { return island.model().expanded(); }, 2000)) << "resting opens it";
    EXPECT_FALSE(island.model().keyboard()) << "hovering alone does not take the keyboard";
    m_panelHost.cross(false); // the open panel now covers the area: not a leaving
    // A condition that is never true just lets the event loop run for the given time, so a close
    // set off by the leaving would have happened by now.
    waitUntil([] { return false; }, 500);
    EXPECT_TRUE(island.model().expanded());

    Prefs::setValue(PrefKey::islandOpensOnHover, false);
    island.close();
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(m_panelHost.hoverArea()) << "hovering turned off: nothing catches the pointer";
}

TEST_F(IslandViewTest, withACompositorTheNearlyTransparentIslandCatchesThePointer)
{
    Prefs::setValue(PrefKey::islandOpensOnHover, true);
    Prefs::setValue(PrefKey::hoverWithoutNotch, true);
    // Set before the island is built, which then shows its own panel while closed and asks for no
    // separate hover area.
    m_panelHost.setCompositor(true);
    Island island(store(), *m_monitor);
    EXPECT_TRUE(island.panel()->isVisible());
    EXPECT_TRUE(island.panel()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(m_panelHost.hoverArea());
}

// Guards against: a row whose pin and remove places are swapped, or a click on its text that
// does not paste. The places are where the row draws its buttons: remove at the right edge,
// pin to its left.
TEST_F(IslandViewTest, aRowsButtonsAndTextDoWhatTheyShow)
{
    addText(u"only"_qs);
    QStringList done;
    IslandActions actions = m_actions;
    actions.paste = [&](const Clip &) { done.append(u"paste"_qs); };
    actions.togglePin = [&](const Clip &) { done.append(u"pin"_qs); };
    // The callbacks only record. The clip is neither pinned nor removed, so the same row stays in
    // place for the next click.
    actions.remove = [&](const Clip &) { done.append(u"remove"_qs); };
    IslandModel model(store());
    IslandView view(model, actions);
    view.resize(568, 358);
    // Sized and shown first so that the list lays out its rows; the row's rectangle is needed to
    // aim the clicks.
    view.show();
    QListView *list = view.list();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    ASSERT_FALSE(row.isEmpty());
    const struct {
        const char *name;
        int x;
        QString action;
    } cases[] = {
        {"the rightmost button removes", row.right() - 15, u"remove"_qs},
        {"the button left of it pins", row.right() - 38, u"pin"_qs},
        {"the text pastes", row.left() + 120, u"paste"_qs},
        {"the number pastes", row.left() + 10, u"paste"_qs},
    };
    for (const auto &c : cases) {
        // Cleared for each click, so the comparison also fails if one click sets off two actions.
        done.clear();
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(c.x, row.center().y()));
        EXPECT_EQ(done, QStringList{c.action}) << c.name;
    }
}

// Guards against: a panel of fixed height with one row in it, or rows cut off.
TEST_F(IslandViewTest, theHeightFollowsTheRowsShown)
{
    IslandModel model(store());
    IslandView view(model, m_actions);
    view.resize(568, 358);
    const int empty = view.contentHeight();
    addText(u"one"_qs);
    ASSERT_TRUE(waitUntil([&] { return model.clips().size() == 1; }, 2000));
    const int one = view.contentHeight();
    EXPECT_EQ(one, empty) << "the empty list's message is one row high";
    for (int i = 0; i < 12; ++i)
        addText(u"more " + QString::number(i));
    // Thirteen clips are stored by now, but the model lists no more than nine.
    ASSERT_TRUE(waitUntil([&] { return model.clips().size() == 9; }, 2000));
    // The height for one clip already includes a row, so nine rows add eight more.
    EXPECT_EQ(view.contentHeight(), one + 8 * IslandRow::height) << "nine rows in view";
    model.setQuery(u"nothing like this"_qs);
    EXPECT_EQ(view.contentHeight(), one) << "No clips match";
    model.setQueued(2);
    EXPECT_GT(view.contentHeight(), one) << "the queue line adds its height";

    model.setQueued(0);
    model.setQuery(QString());
    Island island(store(), *m_monitor);
    island.open(true);
    // The panel's height may take a while to arrive and can be fractional, hence the wait and the
    // rounding. bottomInset is the part of the panel below the view's content.
    EXPECT_TRUE(waitUntil([&] {
        return qRound(island.panel()->islandRect().height()) == island.view()->contentHeight() + IslandPanel::bottomInset;
    }, 2000)) << "the open island is drawn as high as its content";
}

// Guards against: a removal from the island that cannot be taken back, or an undo that
// brings back less than was there (the image file, the pin, the id).
TEST_F(IslandViewTest, deleteRemovesAndCtrlZBringsTheClipBackWhole)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(&buffer, "PNG"));
    }
    const Clip image = add(imageClip(png), png);
    // The pin puts the image ahead of the text that is added after it, so it is the row selected
    // on opening.
    ASSERT_TRUE(store().setPinned(image.id, true).ok());
    addText(u"text"_qs);
    // Looked up while the clip exists; the path is used further down to follow the file after the
    // clip has left the store.
    const QString file = *store().imagePath(image);
    ASSERT_TRUE(QFile::exists(file));

    Island island(store(), *m_monitor);
    island.open(true);
    ASSERT_EQ(island.model().selectedClip()->id, image.id) << "pinned first";
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(island.handleKey(del));
    EXPECT_FALSE(store().clip(image.id).value()) << "removed";
    EXPECT_TRUE(QFile::exists(file)) << "its file waits while it can come back";
    EXPECT_EQ(island.view()->undoLine(), u"Removed \u201cImage 4 x 3\u201d");
    EXPECT_TRUE(island.model().expanded()) << "the island stays open";

    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(island.handleKey(undo));
    const std::optional<Clip> back = store().clip(image.id).value();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->pinned);
    EXPECT_EQ(back->imageFile, image.imageFile);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(island.view()->undoLine(), QString());
    // False means the key was not used, so it remains available to the search field.
    EXPECT_FALSE(island.handleKey(undo)) << "nothing more to bring back: Ctrl+Z is the field's";

    // Removed again, then another removal: the first can no longer come back, its file goes.
    ASSERT_TRUE(waitUntil([&] { return island.model().clips().size() == 2; }, 2000));
    // The restored image is pinned again and so back in row 0. Waiting for the list first matters,
    // since the selection is a row number and would point at the wrong clip in an outdated list.
    island.model().setSelection(0);
    EXPECT_TRUE(island.handleKey(del));
    ASSERT_TRUE(waitUntil([&] { return island.model().clips().size() == 1; }, 2000));
    island.model().setSelection(0);
    EXPECT_TRUE(island.handleKey(del));
    // Just one removal can be undone at a time. Removing the text takes the image's place, and the
    // image's file is deleted within that same key press.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(island.handleKey(undo));
    EXPECT_EQ(texts(store().recent(10)), QStringList{u"text"_qs}) << "only the last removal comes back";
}
