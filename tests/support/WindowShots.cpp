// Saves PNGs of the help window, the paste-permission window, the settings window's tabs,
// the island and the Library (also in a dark palette and with large text) as they look on
// this X display: snipwell_window_shots OUT_FOLDER [SUFFIX]. The
// permission and the autostart entry are faked, so every layout shows whatever the display
// offers. For the screenshots script; run it on a private X server.
#include "NoIslandActions.h"
#include "platform/Services.h"
#include "core/Prefs.h"
#include "core/Translations.h"
#include "island/IslandModel.h"
#include "island/IslandPanel.h"
#include "island/IslandView.h"
#include "library/LibraryWindow.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "settings/HelpContent.h"
#include "settings/HelpView.h"
#include "settings/HelpWindow.h"
#include "settings/SetupView.h"
#include "settings/SetupWindow.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "store/Store.h"

#include <QApplication>
#include <QMainWindow>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

// Returns false only when the PNG cannot be written. A window that is not exposed in time gets a
// message on stderr and is grabbed all the same, so it does not change the exit code.
bool save(QWidget &window, const QString &path)
{
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "%s: the window was not shown\n", qPrintable(path));
    // Runs the event loop a little longer, so layouts and repaints still queued after the first
    // exposure are done before the grab.
    QTest::qWait(300);
    // grab() renders the widget itself into a pixmap and does not copy the screen, so window
    // frames and overlapping windows stay out of the picture.
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s\n", qPrintable(path));
    return true;
}

// Starts from the default palette and replaces the roles below. setColor() without a group sets
// the active, inactive and disabled colours together, so the greyed disabled colours have to come
// last; set earlier, they would be overwritten.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x22));
    palette.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2e));
    palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x99, 0x99, 0x99));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x99, 0x99, 0x99));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x88, 0x88, 0x88));
    return palette;
}

// The island open with a short history, in whatever palette the application has now.
bool saveIsland(const QString &path)
{
    // Declared before the store, so the store is destroyed first and its folder is deleted
    // afterwards.
    QTemporaryDir folder;
    Result<std::unique_ptr<Store>> opened = Store::open(folder.path(), 5000);
    if (!opened) {
        std::fprintf(stderr, "island: %s\n", qPrintable(opened.error().text));
        return false;
    }
    Store &store = *opened.value();
    // Starts ten minutes back, and the loop adds a minute before each clip: the four clips are
    // 540, 480, 420 and 360 seconds old. Distinct, rising times give the history a definite order,
    // with the meeting notes as the newest.
    QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QString &text : {u"ssh deploy@staging.example.org"_qs, u"Thanks for the review! I pushed the fixes."_qs,
                                u"https://example.org/docs/getting-started"_qs,
                                u"Meeting notes: ship the beta on Friday, then plan the launch post"_qs}) {
        time = time.addSecs(60);
        (void)store.add(Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, false, time),
                        std::nullopt);
    }
    IslandModel model(store);
    model.setCanPaste(true);
    model.setKeyboard(true);
    model.setExpanded(true);
    model.setSelection(1);
    const IslandActions none = noIslandActions();
    auto *view = new IslandView(model, none);
    // The panel is the last local built and so the first destroyed, while the model, the actions
    // and the store behind its view still exist.
    IslandPanel panel(view, false);
    // The height comes from the view's content, so it is taken once the clips are stored and the
    // model is expanded, and given to the panel before that opens.
    panel.setOpenHeight(view->contentHeight() + IslandPanel::bottomInset);
    panel.setExpanded(true, false);
    return save(panel, path);
}

// The Library with a short history and its second clip selected, in whatever palette and
// font the application has now.
bool saveLibrary(const QString &path)
{
    QTemporaryDir folder;
    Result<std::unique_ptr<Store>> opened = Store::open(folder.path(), 5000);
    if (!opened) {
        std::fprintf(stderr, "library: %s\n", qPrintable(opened.error().text));
        return false;
    }
    Store &store = *opened.value();
    // An hour back plus ten minutes per clip: the three clips are 50, 40 and 30 minutes old.
    QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QString selected;
    for (const QString &text : {u"ssh deploy@staging.example.org"_qs, u"https://example.org/docs/getting-started"_qs,
                                u"Meeting notes: ship the beta on Friday, then plan the launch post"_qs}) {
        time = time.addSecs(600);
        const auto added = store.add(Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt,
                                                u"org.example.Editor"_qs, u"Text Editor"_qs, false, time),
                                     std::nullopt);
        // Keeps the id of the link, the second of the three texts, because the selection further
        // down is made by clip id and not by row.
        if (added && text.startsWith(u"https"))
            selected = added.value().clip.id;
    }
    LibraryWindow library(store, {});
    library.show();
    library.model().setSelection({selected});
    // The result is held in a variable so the window is hidden whether or not the file was
    // written. The window is then destroyed before the store it was built on.
    const bool saved = save(*library.window(), path);
    library.hide();
    return saved;
}

// The island, the Library and the settings window with the desktop's text half as large
// again, as the large-text setting of desktops gives it.
bool saveLargeText(const std::function<QString(const QString &)> &file, SettingsModel &settingsModel)
{
    // The font is application-wide state. It is put back at the end, and no path returns before
    // that, so the dark shots taken later have the normal text size.
    const QFont saved = QApplication::font();
    QFont large = saved;
    // Scales from the current font rather than to a fixed size: 10 points become 15.
    large.setPointSizeF(saved.pointSizeF() * 1.5);
    QApplication::setFont(large);
    bool ok = saveIsland(file(u"island-large-text"_qs));
    // The call stands left of && so that it runs even when an earlier shot failed. With the
    // operands swapped, one failure would skip the remaining shots.
    ok = saveLibrary(file(u"library-large-text"_qs)) && ok;
    {
        // The block destroys this window before the normal font returns, so it lives entirely with
        // the large one.
        SettingsWindow settings(settingsModel);
        settings.show();
        ok = save(*settings.window(), file(u"settings-general-large-text"_qs)) && ok;
        settings.window()->tabs()->setCurrentIndex(1);
        ok = save(*settings.window(), file(u"settings-privacy-large-text"_qs)) && ok;
        settings.window()->hide();
    }
    QApplication::setFont(saved);
    return ok;
}

} // namespace

// Takes the light shots first, then the large-text ones, then the dark ones, since palette, font,
// preferences and the fake permission are shared state that carries over from one window to the
// next. Exits with 2 on wrong usage, 1 when a PNG could not be written and 0 otherwise.
int main(int argc, char **argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // A fixed style draws the widgets alike on whatever desktop this runs, and Fusion takes its
    // colours from the palette, which the dark shots rely on.
    app.setStyle(u"Fusion"_qs);
    Translations::installForUser();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: snipwell_window_shots OUT_FOLDER [SUFFIX]\n");
        return 2;
    }
    // The folder is not created here; if it does not exist, the saves fail.
    const QDir out(args[0]);
    const QString suffix = args.value(1);
    // The suffix goes before the extension: with "-de", help-island becomes help-island-de.png.
    // Without a second argument it is empty.
    const auto file = [&](const QString &name) { return out.filePath(name + suffix + u".png"); };

    // One fake serves as both key poster and permission source, so setAllowed() below decides what
    // the windows see. The services hold plain pointers to these locals, which therefore are
    // declared before the windows and outlive them.
    platform::FakeKeyPoster poster;
    XkbKeyboardLayout keyboardLayout;
    platform::Services services;
    services.keyPoster = &poster;
    services.permissions = &poster;
    services.keyboardLayout = &keyboardLayout;
    platform::install(services);

    // Collects the results; as in saveLargeText, the save comes first in each expression, so a
    // failure does not stop the later shots.
    bool saved = true;
    {
        HelpWindow help;
        help.showTopic(u"island"_qs);
        saved = save(*help.window(), file(u"help-island"_qs)) && saved;
        QTest::keyClicks(help.window()->searchField(), u"xwayland"_qs);
        help.showTopic(HelpContent::sessionsTopicId);
        saved = save(*help.window(), file(u"help-search"_qs)) && saved;
        // setText() replaces the typed "xwayland"; more key clicks would be added to it and search
        // for both words run together.
        help.window()->searchField()->setText(u"zebra"_qs);
        saved = save(*help.window(), file(u"help-no-match"_qs)) && saved;
        help.window()->hide();
    }

    SetupWindow setup([] {}, [] {});
    // Withdrawn before the window is shown, so its first state is the one without the permission.
    poster.setAllowed(false);
    setup.show();
    saved = save(*setup.window(), file(u"setup-not-granted"_qs)) && saved;
    // Clicks the window's real button, so the state after asking is reached through its own
    // handler.
    setup.window()->helpButton()->click();
    saved = save(*setup.window(), file(u"setup-asked"_qs)) && saved;
    poster.setAllowed(true);
    // The window learns of the grant by polling, so the event loop has to run until it does. After
    // 3 seconds a message is printed and the shot is taken anyway.
    if (!QTest::qWaitFor([&] { return setup.state().granted(); }, 3000))
        std::fprintf(stderr, "the poll did not notice the permission\n");
    saved = save(*setup.window(), file(u"setup-granted"_qs)) && saved;
    setup.window()->hide();

    // The longest texts: a Wayland session where the X display lacks XTEST, after asking.
    qputenv("XDG_SESSION_TYPE", "wayland");
    // Built after the session type is set, and with the permission granted above taken away again.
    SetupWindow wayland([] {}, [] {});
    poster.setAllowed(false);
    wayland.show();
    wayland.window()->helpButton()->click();
    saved = save(*wayland.window(), file(u"setup-wayland"_qs)) && saved;
    wayland.window()->hide();
    // Removed again so the windows built later are not shown for a Wayland session.
    qunsetenv("XDG_SESSION_TYPE");

    // The settings window's tabs; then a refused quick-paste choice and a failed autostart
    // change, the two red notes.
    platform::FakeLoginItem login;
    SettingsActions actions;
    // Reports the Control-Option quick-paste combinations as already taken by a clip. That is what
    // makes the choice of the same modifiers further down a refused one.
    actions.clipCombos = [] { return QList<KeyCombo>{KeyCombo::quickPasteCombos(QuickPasteModifiers::controlOption)}; };
    actions.setRetention = [](int limit) {
        Prefs::setValue(PrefKey::retentionLimit, limit);
        return true;
    };
    // Shared by the light, large-text and dark settings windows, so it outlives them all, and the
    // ignored apps stored next appear in each privacy shot.
    SettingsModel settingsModel(actions, &login, nullptr);
    Prefs::setIgnoredApps({u"org.keepassxc.KeePassXC"_qs, u"com.example.NotInstalled"_qs});
    {
        SettingsWindow settings(settingsModel);
        poster.setAllowed(false);
        settings.show();
        saved = save(*settings.window(), file(u"settings-general"_qs)) && saved;
        settings.window()->tabs()->setCurrentIndex(1);
        saved = save(*settings.window(), file(u"settings-privacy"_qs)) && saved;
        // Three known clients with one of them allowed, so the tab shows both states.
        Prefs::setValue(PrefKey::mcpClients, QStringList{u"claude-code"_qs, u"claude-ai"_qs, u"zed-agent"_qs});
        Prefs::setValue(PrefKey::mcpAllowedClients, QStringList{u"claude-code"_qs});
        // The preferences were written directly and not through the model, so its signal is sent
        // by hand to make the open window update.
        emit settingsModel.changed();
        for (const auto &[index, name] : {std::pair{2, u"settings-ai-tools"_qs}, {3, u"settings-velvix"_qs},
                                          {4, u"settings-updates"_qs}}) {
            settings.window()->tabs()->setCurrentIndex(index);
            // The Velvix tab asks the terminal off the main thread.
            QTest::qWait(300);
            saved = save(*settings.window(), file(name)) && saved;
        }
        settings.window()->tabs()->setCurrentIndex(0);
        settingsModel.chooseQuickPaste(QuickPasteModifiers::controlOption);
        // Armed before the change it is meant to fail; the dark window below arms it anew for its
        // own attempt.
        login.failNextChange(u"Permission denied"_qs);
        settingsModel.setLaunchAtLogin(true);
        Prefs::setValue(PrefKey::islandOpensOnHover, false);
        emit settingsModel.changed();
        saved = save(*settings.window(), file(u"settings-refusals"_qs)) && saved;
        settings.window()->hide();
        // Switched back on so the later settings shots do not carry the value changed for this
        // one.
        Prefs::setValue(PrefKey::islandOpensOnHover, true);
    }

    saved = saveIsland(file(u"island-light"_qs)) && saved;
    saved = saveLibrary(file(u"library-light"_qs)) && saved;
    // Still in the light palette, which is replaced right after this.
    saved = saveLargeText(file, settingsModel) && saved;

    // The same windows in a dark palette, as dark desktop themes give them.
    app.setPalette(darkPalette());
    saved = saveIsland(file(u"island-dark"_qs)) && saved;
    {
        HelpWindow help;
        help.showTopic(u"shortcuts"_qs);
        saved = save(*help.window(), file(u"help-dark"_qs)) && saved;
        help.window()->hide();
    }
    SetupWindow dark([] {}, [] {});
    poster.setAllowed(false);
    dark.show();
    saved = save(*dark.window(), file(u"setup-dark"_qs)) && saved;
    dark.window()->hide();
    {
        SettingsWindow settings(settingsModel);
        // The light settings shots were taken without the permission; the dark ones show the
        // window with it.
        poster.setAllowed(true);
        settings.show();
        saved = save(*settings.window(), file(u"settings-general-dark"_qs)) && saved;
        settings.window()->tabs()->setCurrentIndex(1);
        saved = save(*settings.window(), file(u"settings-privacy-dark"_qs)) && saved;
        // The red notes, readable on the dark window too.
        settings.window()->tabs()->setCurrentIndex(0);
        settingsModel.chooseQuickPaste(QuickPasteModifiers::controlOption);
        login.failNextChange(u"Permission denied"_qs);
        settingsModel.setLaunchAtLogin(true);
        emit settingsModel.changed();
        saved = save(*settings.window(), file(u"settings-refusals-dark"_qs)) && saved;
    }
    saved = saveLibrary(file(u"library-dark"_qs)) && saved;
    return saved ? 0 : 1;
}
