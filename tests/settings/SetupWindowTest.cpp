// The paste-permission window on Qt's offscreen platform with a permission the test turns
// on and off: one window and one poll, the layouts switching by the poll, the help button
// and the restart offer, the texts for each session, and the restart command run for real.
#include "settings/SetupView.h"
#include "settings/SetupWindow.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "paste/KeyCombo.h"
#include "platform/DesktopRoutes.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Qt texts in failure messages (found by argument-dependent lookup, so it is global).
static std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

namespace {

// An X11 session on display :42 whose permission answer the test sets.
class SetupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a stored shortcut the texts name the default one, Ctrl+Super+V, which several
        // tests expect word for word.
        Defaults::shared().remove(PrefKey::shortcutIsland);
        // The texts show a character, not a key code, so the fake layout has to know that key 9
        // types v.
        m_layout.setCharacter(9, u"v"_qs);
        platform::Services services;
        // One fake serves as both key poster and permission, so a single setAllowed() call decides
        // what the window finds.
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        services.keyboardLayout = &m_layout;
        platform::install(services);
        // Some tests compare the whole log, so lines from an earlier test must be gone.
        clearLog();
    }

    // The installed services point at members of this fixture, so they are taken out before those
    // members are destroyed.
    void TearDown() override { platform::install({}); }

    // The window as the user sees it: which of its parts are on show.
    static bool shown(const QWidget *part) { return part->isVisibleTo(part->window()); }

    SetupWindow makeWindow()
    {
        // The window is built directly in the caller's variable. A QObject can be neither copied
        // nor moved, so naming it first and returning the name would not compile.
        return SetupWindow([this] { ++m_helpShown; }, [this] { ++m_restarts; });
    }

    // As members the guards are in place before SetUp and the test body run, so every window made
    // there finds this session.
    EnvironmentGuard m_display{"DISPLAY", QByteArray(":42")};
    EnvironmentGuard m_wayland{"WAYLAND_DISPLAY", std::nullopt};
    EnvironmentGuard m_sessionType{"XDG_SESSION_TYPE", QByteArray("x11")};
    platform::FakeKeyPoster m_poster;
    platform::FakeKeyboardLayout m_layout;
    int m_helpShown = 0;
    int m_restarts = 0;
};

// Guards against: a second window or a second timer when the user asks for the window while it is
// already open.
TEST_F(SetupWindowTest, OpeningTwiceKeepsOneWindowAndOnePoll)
{
    m_poster.setAllowed(false);
    // Building the object opens nothing: the window is made by the first show(), and the poll
    // starts with it. The restart callback may be left out.
    SetupWindow setup([] {});
    EXPECT_EQ(setup.window(), nullptr);
    EXPECT_FALSE(setup.pollTimer().isActive());

    setup.show();
    SetupView *first = setup.window();
    setup.show();
    EXPECT_EQ(setup.window(), first);
    // findChildren() searches the children at every depth, so a timer added further down would be
    // counted too.
    EXPECT_EQ(setup.findChildren<QTimer *>().size(), 1);
    EXPECT_TRUE(setup.pollTimer().isActive());
    EXPECT_EQ(setup.pollTimer().interval(), 1000);
    EXPECT_EQ(first->windowTitle(), u"Snipwell"_qs);
    EXPECT_EQ(first->width(), 440);
    EXPECT_GE(first->height(), 300);

    // The count covers the whole application, so a window that the object itself has lost track of
    // would still be found.
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.cbegin(), windows.cend(),
                            [](const QWidget *w) { return w->isVisible() && w->windowTitle() == u"Snipwell"; }),
              1);
}

// Guards against: a poll that runs on behind a closed window, or one that does not come back with
// it. The Later button and an ordinary close are both tried.
TEST_F(SetupWindowTest, ClosingStopsThePollAndShowingStartsItAgain)
{
    m_poster.setAllowed(false);
    SetupWindow setup = makeWindow();
    setup.show();
    QTest::mouseClick(setup.window()->laterButton(), Qt::LeftButton);
    EXPECT_FALSE(setup.window()->isVisible());
    EXPECT_FALSE(setup.pollTimer().isActive());

    setup.show();
    EXPECT_TRUE(setup.pollTimer().isActive());
    setup.window()->close();
    EXPECT_FALSE(setup.pollTimer().isActive());
}

// The permission changes while the window is open: within about a second the window
// switches layout and the log says so; no change, no line.
TEST_F(SetupWindowTest, ThePollSwitchesLayoutsWhenThePermissionChanges)
{
    m_poster.setAllowed(false);
    SetupWindow setup = makeWindow();
    setup.show();
    SetupView &view = *setup.window();
    EXPECT_EQ(view.titleLabel()->text(), u"Let Snipwell paste for you"_qs);
    EXPECT_TRUE(shown(view.laterButton()));
    EXPECT_TRUE(shown(view.helpButton()));
    EXPECT_TRUE(view.helpButton()->isDefault());
    EXPECT_FALSE(shown(view.doneButton()));

    // The spy is connected before the permission changes, so the signal cannot be missed.
    QSignalSpy changed(&setup.state(), &SetupState::changed);
    m_poster.setAllowed(true);
    // The poll runs once a second, so three seconds leave room for a slow machine. Each wait()
    // needs a new signal, so the one further down cannot be satisfied by this change.
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_TRUE(setup.state().granted());
    EXPECT_EQ(view.titleLabel()->text(), u"Snipwell can paste for you"_qs);
    EXPECT_TRUE(view.explanationLabel()->text().contains(u"press Ctrl+Super+V,"));
    EXPECT_TRUE(shown(view.doneButton()));
    EXPECT_TRUE(view.doneButton()->isDefault());
    EXPECT_FALSE(shown(view.laterButton()));
    EXPECT_FALSE(shown(view.helpButton()));
    // The whole list is compared: polls that found no change must have added no line.
    EXPECT_EQ(logMessages(), QStringList{u"paste permission now true"_qs});

    m_poster.setAllowed(false);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_EQ(view.titleLabel()->text(), u"Let Snipwell paste for you"_qs);
    EXPECT_EQ(logMessages(), (QStringList{u"paste permission now true"_qs, u"paste permission now false"_qs}));
}

// The restart offer belongs to someone who has already looked for help in this run.
TEST_F(SetupWindowTest, RestartIsOfferedOnlyAfterTheHelpButton)
{
    m_poster.setAllowed(false);
    SetupWindow setup = makeWindow();
    setup.show();
    SetupView &view = *setup.window();
    EXPECT_EQ(view.helpButton()->text(), setupHelpButtonText());
    EXPECT_FALSE(shown(view.restartButton()));
    EXPECT_FALSE(shown(view.restartNoteLabel()));

    // The click calls the help callback and also marks the state as asked, and that mark is what
    // brings up the restart button and its note.
    QTest::mouseClick(view.helpButton(), Qt::LeftButton);
    EXPECT_EQ(m_helpShown, 1);
    EXPECT_TRUE(setup.state().askedOnce());
    EXPECT_TRUE(view.isVisible()) << "the window stays open";
    EXPECT_TRUE(shown(view.restartButton()));
    EXPECT_TRUE(shown(view.restartNoteLabel()));
    EXPECT_TRUE(view.restartNoteLabel()->text().endsWith(u"Restart Snipwell."));
    EXPECT_TRUE(logMessages().contains(u"paste permission requested; accessibility false, post events false"_qs));

    QTest::mouseClick(view.restartButton(), Qt::LeftButton);
    EXPECT_EQ(m_restarts, 1);

    // Closing and opening again keeps the offer for the rest of the run.
    view.close();
    // The reference taken earlier is used again here, which works because closing only hides the
    // window and show() reuses it.
    setup.show();
    EXPECT_TRUE(shown(view.restartButton()));
}

// Guards against: a text that always names the default shortcut. The fake permission is granted
// from the start, so the window opens in its granted layout.
TEST_F(SetupWindowTest, TheGrantedTextNamesTheIslandShortcutAsConfigured)
{
    // In these texts command reads as Ctrl and option as Alt, so with key 9 typing v the
    // combination becomes Ctrl+Alt+V.
    Prefs::setShortcut(PrefKey::shortcutIsland, KeyCombo{9, KeyCombo::command | KeyCombo::option}.storage());
    SetupWindow setup = makeWindow();
    setup.show();
    EXPECT_EQ(setup.window()->explanationLabel()->text(),
              u"All set. Pick a clip from the island, or press Ctrl+Alt+V, and it pastes into the app you are in."_qs);
}

// A desktop with a large font: the longest texts make the window taller instead of being
// cut off at 300.
TEST_F(SetupWindowTest, LongTextsMakeTheWindowTallerRatherThanCutThemOff)
{
    const QFont font = QApplication::font();
    QFont large = font;
    // A font of 10 points becomes 18. It is set for the application before the window is made, so
    // the labels are laid out with it from the start.
    large.setPointSizeF(font.pointSizeF() * 1.8);
    QApplication::setFont(large);
    // This replaces the fixture's x11 for this test alone, because the Wayland texts are the
    // longer ones.
    EnvironmentGuard session("XDG_SESSION_TYPE", QByteArray("wayland"));
    m_poster.setAllowed(false);
    SetupWindow setup = makeWindow();
    setup.show();
    SetupView &view = *setup.window();
    const int before = view.height();
    QTest::mouseClick(view.helpButton(), Qt::LeftButton);
    // The height has to be measured before the font goes back, or it would be that of the small
    // letters.
    const int needed = view.heightForWidth(440);
    QApplication::setFont(font);

    EXPECT_EQ(view.width(), 440);
    // If the texts fitted into 300, the next check would pass without the window having grown, so
    // this makes sure that they do not.
    EXPECT_GT(needed, 300);
    EXPECT_GE(view.height(), needed);
    EXPECT_GT(view.height(), before) << "the restart note added lines";
}

// Guards against: words that do not fit the session. setupTexts() is handed the facts as
// arguments, so no window, environment or fake is needed.
TEST(SetupTexts, NameTheSituationOfThisSession)
{
    const SessionFacts x11{.xDisplay = true, .wayland = false, .waylandClient = false, .unavailable = {}};
    const SessionFacts noDisplay{.xDisplay = false, .wayland = false, .waylandClient = false, .unavailable = {}};
    // An X display and Wayland together describe XWayland, so both may be true at once.
    const SessionFacts wayland{.xDisplay = true, .wayland = true, .waylandClient = false, .unavailable = {}};
    const SessionFacts kde{.xDisplay = false, .wayland = true, .waylandClient = true,
                           .unavailable = {u"The island opens as an ordinary window."_qs}};
    struct Row {
        const char *intent;
        bool granted;
        bool asked;
        SessionFacts session;
        QStringList mentions;
        bool restart;
    };
    // A restart is expected just where the user has asked and the permission is still missing:
    // asked_keeps_offer has false and true and gets it, granted_offers_no_restart has true and
    // true and does not.
    const QList<Row> rows{
        {"x11_granted", true, false, x11, {u"Ctrl+Super+V"_qs, u"the island"_qs}, false},
        {"x11_without_xtest", false, false, x11, {u"XTEST"_qs, u"this display does not offer it"_qs}, false},
        {"no_x_display", false, false, noDisplay, {u"there is none"_qs, u"XWayland"_qs}, false},
        {"wayland_granted", true, false, wayland, {u"reach apps that run through XWayland"_qs}, false},
        {"wayland_without_xtest", false, true, wayland, {u"XTEST"_qs, u"run through XWayland"_qs}, true},
        {"asked_keeps_offer", false, true, x11, {u"XTEST"_qs}, true},
        {"wayland_client_without_virtual_keyboard", false, false, kde,
         {u"virtual keyboard"_qs, u"The island opens as an ordinary window."_qs}, false},
        {"granted_offers_no_restart", true, true, x11, {u"All set."_qs}, false},
    };
    for (const Row &row : rows) {
        const SetupTexts texts = setupTexts(row.granted, row.asked, row.session, u"Ctrl+Super+V"_qs);
        // The four texts are searched as one, so a row says what the user must be told and not in
        // which label.
        const QString all = QStringList{texts.title, texts.explanation, texts.fallback, texts.restartNote}.join(u' ');
        for (const QString &mention : row.mentions)
            EXPECT_TRUE(all.contains(mention)) << row.intent << ": " << mention << " in " << all;
        // The comparison is case-sensitive and runs for every row, so none of these words may
        // appear in the text of any situation.
        for (const char16_t *foreign : {u"Accessibility", u"macOS", u"Cmd", u"notch", u"System Settings"})
            EXPECT_FALSE(all.contains(QString::fromUtf16(foreign))) << row.intent << ": " << all;
        EXPECT_EQ(texts.restart, row.restart) << row.intent;
        // The remaining checks tie the parts together: a note comes only with the restart button,
        // Done and Later exclude each other, and the fallback is there only while the permission
        // is missing.
        EXPECT_EQ(!texts.restartNote.isEmpty(), row.restart) << row.intent;
        EXPECT_EQ(texts.done, row.granted) << row.intent;
        EXPECT_EQ(texts.later, !row.granted) << row.intent;
        EXPECT_EQ(texts.fallback.isEmpty(), row.granted) << row.intent;
    }
}

// A Wayland client pastes through a virtual keyboard: X's words would send the user the wrong
// way. Only the duties the routes could not do natively are named.
TEST(SetupTexts, AWaylandClientHearsOfItsOwnRoutesNotOfX)
{
    using Duty = platform::DesktopRoutes::Duty;
    using Route = platform::DesktopRoutes::Route;
    // Two duties have no route, paste and sourceApp, but only one sentence is expected below:
    // pasting is what the window itself is about, so it is not listed again.
    platform::DesktopRoutes routes{.wayland = true,
                                   .choices = {{Duty::capture, Route::native, {}},
                                               {Duty::paste, Route::none, {}},
                                               {Duty::panel, Route::native, {}},
                                               {Duty::sourceApp, Route::none, {}},
                                               {Duty::shortcuts, Route::native, {}}}};
    platform::Services services;
    services.routes = &routes;
    platform::install(services);
    const SessionFacts facts = SessionFacts::current();
    // The services hold a pointer to a local variable, so they are taken out before the first
    // check that could end the test early. The facts are a value and stay usable.
    platform::install({});
    EXPECT_TRUE(facts.waylandClient);
    // This has to stop the test on a wrong size, because the next line reads the first element.
    ASSERT_EQ(facts.unavailable.size(), 1);
    EXPECT_TRUE(facts.unavailable[0].contains(u"which app a copy came from"_qs));

    const SetupTexts texts = setupTexts(false, false, facts, u"Ctrl+Super+V"_qs);
    EXPECT_TRUE(texts.explanation.contains(u"virtual keyboard"_qs)) << texts.explanation;
    EXPECT_FALSE(texts.explanation.contains(u"XTEST"_qs)) << texts.explanation;
    EXPECT_FALSE(texts.explanation.contains(u"XWayland"_qs)) << texts.explanation;
}

// The path reaches the shell as an argument of its own: spaces, quotes, a command
// substitution and a semicolon in it change nothing about what runs.
TEST(SetupRestart, StartsTheSameExecutableByItsPathAfterASecond)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder with spaces"_qs));
    const QString marker = dir.filePath(u"marker"_qs);
    // Each command hidden in the name would create a file of its own, so a leftover shows which
    // kind of quoting failed.
    const QString executable =
        dir.filePath(u"folder with spaces/it's \"snipwell\" $(touch pwned) `touch pwned2`; touch pwned3"_qs);
    {
        QFile script(executable);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script proves that it ran by writing the marker. The marker's path holds none of the
        // awkward characters, so single quotes are enough for it.
        script.write("#!/bin/sh\necho ran >'" + marker.toUtf8() + "'\n");
        script.close();
        // Without the execute permission the shell could not start the file by its path.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const SetupWindow::Command command = SetupWindow::restartCommand(executable);
    EXPECT_EQ(command.program, u"/bin/sh"_qs);
    ASSERT_EQ(command.arguments.size(), 3);
    EXPECT_EQ(command.arguments[0], u"-c"_qs);
    EXPECT_FALSE(command.arguments[1].contains(u"snipwell")) << "the script never holds the path";
    // With sh -c the argument after the script becomes $0. The script can refer to it as a
    // variable, and the shell does not parse a variable's value as commands.
    EXPECT_EQ(command.arguments[2], executable);

    QProcess shell;
    // The names after touch are relative, so a command that did run would leave its file in this
    // folder, where the last loop looks.
    shell.setWorkingDirectory(dir.path());
    QElapsedTimer elapsed;
    elapsed.start();
    shell.start(command.program, command.arguments);
    ASSERT_TRUE(shell.waitForFinished(10000));
    // The clock starts before the shell does. The limit is a little under a second, so small
    // differences between timers do not fail the test.
    EXPECT_GE(elapsed.elapsed(), 900) << "it waits for this process to have gone";
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), "ran\n");
    for (const char16_t *name : {u"pwned", u"pwned2", u"pwned3"})
        EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromUtf16(name)))) << "the path ran a command";
}

} // namespace
