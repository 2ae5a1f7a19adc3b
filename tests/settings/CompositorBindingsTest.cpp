// The compositor lines Settings offers where the desktop grants no shortcuts, GNOME's custom
// shortcuts written through a real gsettings (keyfile backend in the test's private config
// folder), and when the Settings view shows them.
#include "settings/CompositorBindings.h"
#include "settings/CompositorBindingsView.h"
#include "settings/GnomeKeybindings.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/DesktopRoutes.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using CompositorBindings::Binding;
using CompositorBindings::Syntax;

// The KeyCombo flags carry Mac names but stand for Linux keys here: command is Ctrl, control is
// Super and option is Alt. The rows below show it, with command and control on key 9 giving
// Ctrl+Mod4+v.
constexpr int ctrl = KeyCombo::command, super = KeyCombo::control, alt = KeyCombo::option, shift = KeyCombo::shift;

// Every key needs its keysym name, modifiers in the syntax's own words; a key with no name
// makes no line rather than a broken one.
TEST(CompositorBindings, lines_name_keys_and_modifiers_in_each_syntax)
{
    struct Row {
        const char *intent;
        Binding binding;
        const char *sway;
        const char *hyprland;
        const char *gnome;
    };
    // The key codes are Mac positions, so 18 is the digit 1 and 23 the digit 5, while 22 would be
    // 6. The modifiers come out in a fixed order whatever order the flags are written in: super |
    // alt gives Mod1+Mod4, with Alt first. Sway calls Alt Mod1 and Super Mod4. Code 200 has no
    // name, so all three texts are empty.
    const Row rows[] = {
        {"letter_with_ctrl_super", {{9, ctrl | super}, u"island"_qs},
         "bindsym Ctrl+Mod4+v exec snipwell island\n", "bind = CTRL SUPER, V, exec, snipwell island\n",
         "<Control><Super>v"},
        {"digit", {{18, ctrl | super}, u"quick-paste 1"_qs},
         "bindsym Ctrl+Mod4+1 exec snipwell quick-paste 1\n", "bind = CTRL SUPER, 1, exec, snipwell quick-paste 1\n",
         "<Control><Super>1"},
        {"digit_five_is_not_the_next_code", {{23, super | alt}, u"quick-paste 5"_qs},
         "bindsym Mod1+Mod4+5 exec snipwell quick-paste 5\n", "bind = ALT SUPER, 5, exec, snipwell quick-paste 5\n",
         "<Alt><Super>5"},
        {"named_key_return", {{36, ctrl | alt}, u"paste-next"_qs},
         "bindsym Ctrl+Mod1+Return exec snipwell paste-next\n", "bind = CTRL ALT, Return, exec, snipwell paste-next\n",
         "<Control><Alt>Return"},
        {"punctuation_with_shift", {{43, super | shift}, u"library"_qs},
         "bindsym Shift+Mod4+comma exec snipwell library\n", "bind = SHIFT SUPER, comma, exec, snipwell library\n",
         "<Shift><Super>comma"},
        {"key_without_a_name", {{200, super}, u"island"_qs}, "", "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.intent);
        EXPECT_EQ(CompositorBindings::lines(Syntax::sway, {row.binding}), QString::fromUtf8(row.sway));
        EXPECT_EQ(CompositorBindings::lines(Syntax::hyprland, {row.binding}), QString::fromUtf8(row.hyprland));
        // GNOME gets only the key combination, because its entries keep the command in a field of
        // its own.
        EXPECT_EQ(CompositorBindings::gnomeAccelerator(row.binding.combo), QString::fromUtf8(row.gnome));
    }
}

// A keysym binding matches what the key types: on a French layout the key at Q's place is A.
TEST(CompositorBindings, letters_follow_the_layout_other_keys_their_position)
{
    platform::FakeKeyboardLayout azerty;
    azerty.setCharacter(12, u"A"_qs); // Q's place
    azerty.setCharacter(43, u";"_qs); // comma's place types ';'
    platform::Services services;
    services.keyboardLayout = &azerty;
    platform::install(services);
    // Key 12 types A here, so the line binds a lower-case a. Key 43 types a semicolon but is still
    // written as comma, because only letters follow the layout.
    const QString text = CompositorBindings::lines(Syntax::sway, {{{12, super}, u"island"_qs}, {{43, super}, u"library"_qs}});
    platform::install({});
    EXPECT_EQ(text, u"bindsym Mod4+a exec snipwell island\nbindsym Mod4+comma exec snipwell library\n"_qs);
}

// The preferences are shared by the whole process, so the keys these tests read or set are removed
// before and after each one. With a key removed, the built-in shortcut applies, such as
// Ctrl+Super+V for the island.
class CompositorBindingsPrefs : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        for (const QString &key : {PrefKey::quickPasteModifiers, u"shortcut.island"_qs, u"shortcut.queue"_qs,
                                   u"shortcut.library"_qs})
            Defaults::shared().remove(key);
    }
};

TEST_F(CompositorBindingsPrefs, the_current_shortcuts_give_every_verb_once)
{
    // The stored form is the modifier bits, a colon and the key code: 6144 is 4096 + 2048, two
    // modifiers, and 36 is Return.
    Defaults::shared().setValue(u"shortcut.island"_qs, u"6144:36"_qs); // Super+Alt+Return
    Defaults::shared().setValue(PrefKey::quickPasteModifiers, QuickPasteModifiersText::raw(QuickPasteModifiers::optionCommand));
    // The island and quick paste follow the values set above, with option and command giving
    // Ctrl+Mod1 for all five digits. Queue and library have nothing stored and keep their built-in
    // keys. The queue's shortcut runs the verb paste-next.
    EXPECT_EQ(CompositorBindings::lines(Syntax::sway, CompositorBindings::current()),
              u"bindsym Mod1+Mod4+Return exec snipwell island\n"
              "bindsym Ctrl+Mod1+1 exec snipwell quick-paste 1\n"
              "bindsym Ctrl+Mod1+2 exec snipwell quick-paste 2\n"
              "bindsym Ctrl+Mod1+3 exec snipwell quick-paste 3\n"
              "bindsym Ctrl+Mod1+4 exec snipwell quick-paste 4\n"
              "bindsym Ctrl+Mod1+5 exec snipwell quick-paste 5\n"
              "bindsym Ctrl+Mod4+n exec snipwell paste-next\n"
              "bindsym Ctrl+Mod4+l exec snipwell library\n"_qs);
}

// The Settings view: only in a Wayland session whose shortcuts the program cannot register.
TEST_F(CompositorBindingsPrefs, the_view_shows_only_where_the_session_has_no_shortcuts_of_its_own_and_copies_its_lines)
{
    using Duty = platform::DesktopRoutes::Duty;
    using Route = platform::DesktopRoutes::Route;
    // The services hold a pointer to this object, so the test can change choices later and only
    // has to call refresh, without installing again.
    platform::DesktopRoutes routes{.wayland = true, .choices = {{Duty::shortcuts, Route::native, {}}}};
    platform::Services services;
    services.routes = &routes;
    platform::install(services);
    CompositorBindingsView view;
    EXPECT_TRUE(view.isHidden()) << "the portal's shortcuts need no lines";

    routes.choices = {{Duty::shortcuts, Route::none, {}}};
    view.refresh();
    EXPECT_FALSE(view.isHidden());
    view.syntaxPicker()->setCurrentIndex(1);
    // Setting the index from code doesn't send activated, which Qt keeps for a choice made by the
    // user, so the test sends it itself.
    Q_EMIT view.syntaxPicker()->activated(1);
    EXPECT_TRUE(view.linesField()->toPlainText().startsWith(u"bind = CTRL SUPER, V, exec, snipwell island\n"_qs));
    view.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), view.linesField()->toPlainText());

    routes.choices = {{Duty::shortcuts, Route::xwayland, {}}};
    view.refresh();
    EXPECT_FALSE(view.isHidden()) << "XWayland's grabs miss every Wayland app";

    // Without services there are no routes to ask, and the view has to cope with that. It also
    // drops the pointer to the local routes.
    platform::install({});
    view.refresh();
    EXPECT_TRUE(view.isHidden()) << "an X11 session's grabs are the shortcuts";
}

// Gives the value as gsettings prints it, so a string comes back inside single quotes. Errors go
// to the other output stream and aren't read: a missing program or schema gives an empty text.
QString gsettingsGet(const QStringList &arguments)
{
    QProcess process;
    process.start(u"gsettings"_qs, QStringList{u"get"_qs} + arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool gsettingsSet(const QStringList &arguments)
{
    QProcess process;
    process.start(u"gsettings"_qs, QStringList{u"set"_qs} + arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// The backend variable is a member, so it is set before SetUp runs, and every gsettings process
// the tests start inherits it.
class GnomeKeybindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any answer means the schema is there, because even an empty list is printed as text.
        // Skipping in SetUp also keeps the test's body from running.
        if (gsettingsGet({GnomeKeybindings::listSchema, u"custom-keybindings"_qs}).isEmpty())
            GTEST_SKIP() << "gsettings or GNOME's media-keys schema is not installed";
    }
    // The keyfile backend keeps everything in the test's private config folder.
    EnvironmentGuard m_backend{"GSETTINGS_BACKEND", QByteArray("keyfile")};
};

TEST_F(GnomeKeybindingsTest, adds_entries_beside_the_users_own_and_updates_them_when_added_again)
{
    const QString mine = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/"_qs;
    // Replaces the whole list, so entries left in it by an earlier test don't count.
    ASSERT_TRUE(gsettingsSet({GnomeKeybindings::listSchema, u"custom-keybindings"_qs, u"['" + mine + u"']"}));
    const QList<Binding> bindings{{{9, ctrl | super}, u"island"_qs}, {{18, ctrl | super}, u"quick-paste 1"_qs},
                                  {{200, super}, u"library"_qs}};

    ASSERT_TRUE(GnomeKeybindings::add(bindings).ok());
    // The second call has to find the entries of the first and update them. Adding blindly would
    // list each path twice.
    ASSERT_TRUE(GnomeKeybindings::add(bindings).ok());

    const QString island = GnomeKeybindings::entryPath(bindings[0]);
    const QString quick = GnomeKeybindings::entryPath(bindings[1]);
    EXPECT_EQ(gsettingsGet({GnomeKeybindings::listSchema, u"custom-keybindings"_qs}),
              u"['" + mine + u"', '" + island + u"', '" + quick + u"']")
        << "the user's entry stays first, each of ours once, none for a key without a name";
    // The entry schema has no fixed place of its own, so gsettings needs the path after a colon to
    // know which entry is meant.
    const QString entry = GnomeKeybindings::entrySchema + u':' + island;
    EXPECT_EQ(gsettingsGet({entry, u"command"_qs}), u"'snipwell island'"_qs);
    EXPECT_EQ(gsettingsGet({entry, u"binding"_qs}), u"'<Control><Super>v'"_qs);
    EXPECT_EQ(gsettingsGet({GnomeKeybindings::entrySchema + u':' + quick, u"command"_qs}),
              u"'snipwell quick-paste 1'"_qs);
}

TEST_F(GnomeKeybindingsTest, a_missing_schema_is_an_error_with_gsettings_own_words)
{
    // GLib looks for schemas in these folders, so the gsettings that add starts finds none. SetUp
    // has already run its own check with the real folders.
    const EnvironmentGuard noSchemas("XDG_DATA_DIRS", QByteArray("/nonexistent"));
    const Result<void> added = GnomeKeybindings::add({{{9, ctrl | super}, u"island"_qs}});
    ASSERT_FALSE(added.ok());
    EXPECT_TRUE(added.error().text.contains(u"schema"_qs, Qt::CaseInsensitive)) << added.error().text.toStdString();
}

} // namespace
