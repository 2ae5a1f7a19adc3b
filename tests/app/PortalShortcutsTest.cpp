// The shortcuts' route in a Wayland session, decided when the desktop's portal answers (or
// does not) while the app is already running: the keys work through the fallback at once and
// move to the portal's session when it is granted.
#include "AppFixture.h"
#include "app/PortalShortcuts.h"
#include "platform/fake/FakeHotKeyService.h"
#include "settings/CompositorBindingsView.h"

#include "FakePortal.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Duty = platform::DesktopRoutes::Duty;
using Route = platform::DesktopRoutes::Route;
using Grab = platform::FakeHotKeyService::Grab;

// The fixture header declares a global ctrlSuper with the same value. Inside this unnamed
// namespace the nearer declaration wins, so the tests below compile against this one.
constexpr quint32 ctrlSuper = 0x1100;

// Registers the island's key and quick paste 1; the handles by id.
QMap<int, platform::HotKeyService::Handle> registerKeys(PortalShortcuts &shortcuts)
{
    QMap<int, platform::HotKeyService::Handle> handles;
    // Key code 9 goes with id 1 and key code 18 with id 11. The ids come back in presses, in the
    // X11 grabs and in the portal's names, "hotkey-1" and "hotkey-11".
    for (const auto &[keyCode, id] : {std::pair{9u, 1}, std::pair{18u, 11}}) {
        platform::HotKeyService::Handle handle = 0;
        // Zero means the key was accepted, and the handle is filled in through the last argument.
        // Tests pass that handle back to unregisterHotKey.
        EXPECT_EQ(shortcuts.registerHotKey(keyCode, ctrlSuper, id, handle), 0);
        handles.insert(id, handle);
    }
    return handles;
}

// Without a session the fallback keeps the keys, and the route says what the user must do:
// an XWayland client keeps its X11 grabs, a native one has none and needs the compositor.
TEST(PortalShortcutsTest, withoutASessionTheFallbackKeepsTheKeysAndTheRouteSaysSo)
{
    // The lines are compared in full, so the 400 ms in their text has to match the limit given to
    // probe() below.
    const struct {
        const char *name;
        FakePortal::Answer answer;
        bool wayland;
        Route route;
        const char *line;
    } cases[] = {
        {"no answer, XWayland", FakePortal::Answer::never, false, Route::xwayland,
         "wayland: shortcuts as XWayland key grabs, which fire only while an X11 app has the keyboard (the "
         "GlobalShortcuts portal did not answer within 400 ms); bind `snipwell island` and the other verbs in the "
         "desktop's keyboard settings"},
        {"no answer, Wayland", FakePortal::Answer::never, true, Route::none,
         "wayland: shortcuts through compositor keybindings (the GlobalShortcuts portal did not answer within 400 ms); "
         "bind `snipwell island` and the other verbs in the compositor"},
        {"refused, Wayland", FakePortal::Answer::refuse, true, Route::none,
         "wayland: shortcuts through compositor keybindings (the GlobalShortcuts portal gave no session: the desktop "
         "refused (response 2)); bind `snipwell island` and the other verbs in the compositor"},
    };
    for (const auto &c : cases) {
        FakePortal portal(c.answer);
        ASSERT_TRUE(portal.started()) << portal.why().toStdString();
        // The decision is read back from this object, so it is declared before the shortcuts that
        // write to it and outlives them.
        platform::DesktopRoutes routes{.wayland = c.wayland, .choices = {}};
        platform::FakeHotKeyService x11;
        // A native Wayland client is given no fallback at all; x11 then only serves to show that
        // no grab was made.
        PortalShortcuts shortcuts(routes, c.wayland ? nullptr : &x11);
        QSignalSpy chosen(&shortcuts, &PortalShortcuts::chosen);
        // The log is emptied for each case, so a line found later was written by this one.
        clearLog();
        shortcuts.probe(portal.clientBus(), std::chrono::milliseconds(400));
        const QMap<int, platform::HotKeyService::Handle> handles = registerKeys(shortcuts);
        EXPECT_EQ(x11.grabs().size(), c.wayland ? 0 : 2) << c.name << ": the grabs are there at once";
        // No event loop has run since probe(), so the answer cannot have been handled yet.
        EXPECT_EQ(routes.choice(Duty::shortcuts), nullptr) << c.name << ": nothing is decided before the answer";

        ASSERT_TRUE(chosen.wait(5000)) << c.name;
        ASSERT_NE(routes.choice(Duty::shortcuts), nullptr) << c.name;
        EXPECT_EQ(routes.choice(Duty::shortcuts)->route, c.route) << c.name;
        EXPECT_EQ(routes.choice(Duty::shortcuts)->line, QString::fromUtf8(c.line)) << c.name;
        EXPECT_TRUE(logMessages().contains(QString::fromUtf8(c.line))) << c.name;
        EXPECT_EQ(x11.grabs().size(), c.wayland ? 0 : 2) << c.name;
        // Letting go of id 11 must reach the fallback too: of the two X11 grabs only key 9 with id
        // 1 remains, while the native case has none to lose.
        shortcuts.unregisterHotKey(handles.value(11));
        const QList<Grab> left = c.wayland ? QList<Grab>() : QList<Grab>{Grab{9, ctrlSuper, 1}};
        EXPECT_EQ(x11.grabs(), left) << c.name;
    }
}

// A session granted late takes the keys over from XWayland's grabs, presses arrive through it,
// and a key let go afterwards leaves the desktop's set.
TEST(PortalShortcutsTest, aSessionGrantedLateTakesTheKeysOverFromTheGrabs)
{
    FakePortal portal(FakePortal::Answer::grant, 600);
    ASSERT_TRUE(portal.started()) << portal.why().toStdString();
    platform::DesktopRoutes routes{.wayland = false, .choices = {}};
    platform::FakeHotKeyService x11;
    PortalShortcuts shortcuts(routes, &x11);
    QList<int> pressed;
    // One handler receives the ids from both routes, so the list keeps growing across the move
    // from grabs to portal.
    shortcuts.setPressHandler([&](int id) { pressed.append(id); });
    QSignalSpy chosen(&shortcuts, &PortalShortcuts::chosen);
    // The limit must be longer than the portal's delay, or the probe would end in the fallback as
    // in the cases without an answer.
    shortcuts.probe(portal.clientBus(), std::chrono::seconds(5));
    const QMap<int, platform::HotKeyService::Handle> handles = registerKeys(shortcuts);
    ASSERT_TRUE(x11.press(9, ctrlSuper)) << "XWayland's grab works while the portal is asked";
    EXPECT_EQ(pressed, QList<int>{1});

    ASSERT_TRUE(chosen.wait(5000));
    ASSERT_NE(routes.choice(Duty::shortcuts), nullptr);
    EXPECT_EQ(routes.choice(Duty::shortcuts)->route, Route::native);
    EXPECT_EQ(routes.choice(Duty::shortcuts)->line, u"wayland: shortcuts through the GlobalShortcuts portal");
    EXPECT_TRUE(x11.grabs().isEmpty()) << "the grabs were let go";
    // Searches backwards for the newest BindShortcuts call, since a later call replaces the set
    // bound before it. "none" tells a portal that was never asked from one given an empty set.
    const auto lastBound = [&] {
        const QList<FakePortal::Call> calls = portal.calls();
        for (auto call = calls.crbegin(); call != calls.crend(); ++call) {
            if (call->method == u"BindShortcuts")
                return call->shortcutIds;
        }
        return QStringList{u"none"_qs};
    };
    // The route can be announced before the bind call reaches the portal, so the set is waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return lastBound() == QStringList{u"hotkey-1"_qs, u"hotkey-11"_qs}; }, 5000))
        << lastBound().join(u", ").toStdString();
    portal.activate(u"hotkey-11"_qs);
    // The press through the grab already left id 1 in the list, so a size of 2 means one press
    // came through the portal: 1, then 11.
    ASSERT_TRUE(waitUntil([&] { return pressed.size() == 2; }, 5000));
    EXPECT_EQ(pressed.last(), 11);

    // The handle was given out while the key was still an X11 grab and must stay valid after the
    // move.
    shortcuts.unregisterHotKey(handles.value(11));
    EXPECT_TRUE(waitUntil([&] { return lastBound() == QStringList{u"hotkey-1"_qs}; }, 5000))
        << lastBound().join(u", ").toStdString();
}

TEST(PortalShortcutsTest, withoutASessionBusTheCompositorBindsTheKeys)
{
    platform::DesktopRoutes routes{.wayland = true, .choices = {}};
    PortalShortcuts shortcuts(routes, nullptr);
    QSignalSpy chosen(&shortcuts, &PortalShortcuts::chosen);
    shortcuts.probe(std::nullopt);
    // wait() counts only signals sent while it runs, so even with no bus to ask, the decision has
    // to arrive from the event loop and not from within probe().
    ASSERT_TRUE(chosen.wait(2000));
    ASSERT_NE(routes.choice(Duty::shortcuts), nullptr);
    EXPECT_EQ(routes.choice(Duty::shortcuts)->route, Route::none);
    EXPECT_TRUE(routes.choice(Duty::shortcuts)->line.contains(u"(no session bus)")) << routes.choice(Duty::shortcuts)->line.toStdString();
}

// Settings opened before the portal answered must follow the decision: the lines for the
// compositor appear once the shortcuts are known to need them.
TEST_F(AppDelegateTest, theSettingsShowTheCompositorLinesOnceTheShortcutsRouteIsChosen)
{
    platform::DesktopRoutes routes{.wayland = true, .choices = {}};
    const platform::Services before = platform::services();
    // Starts from a copy of the installed services, so the fixture's fakes stay in use and only
    // the routes are added.
    platform::Services services = before;
    services.routes = &routes;
    platform::install(services);
    m_delegate->openSettings();
    CompositorBindingsView *view = nullptr;
    // allWidgets() also lists children and hidden widgets, which is needed because the view is
    // expected to be hidden here.
    for (QWidget *widget : QApplication::allWidgets()) {
        if ((view = qobject_cast<CompositorBindingsView *>(widget)))
            break;
    }
    ASSERT_NE(view, nullptr);
    // isHidden() reports the view's own state, whereas isVisible() would also depend on its
    // parents being shown.
    EXPECT_TRUE(view->isHidden()) << "nothing is known about the shortcuts yet";

    // Written by hand in place of a portal's answer; Route::none is the case in which the
    // compositor has to bind the keys.
    routes.choices.append({Duty::shortcuts, Route::none, {}});
    // Appending to the list notifies nobody, so the open settings learn of the choice through this
    // call.
    m_delegate->routesChanged();
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(view->linesField()->toPlainText().contains(u"snipwell island"));
    // The installed services point at the local routes, so the former set goes back before routes
    // is destroyed.
    platform::install(before);
}

} // namespace
