#pragma once

#include "capture/ClipboardKeeper.h"
#include "capture/Monitor.h"
#include "capture/Screenshots.h"
#include "core/PrefsWatcher.h"
#include "enrich/Summarizer.h"
#include "enrich/TextReader.h"
#include "StatusMenu.h"
#include "island/Island.h"
#include "library/LibraryWindow.h"
#include "paste/ClipShortcuts.h"
#include "paste/HotKey.h"
#include "paste/PasteQueue.h"
#include "platform/Alerts.h"
#include "platform/DesktopRoutes.h"
#include "platform/Workspace.h"
#include "settings/HelpWindow.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsWindow.h"
#include "settings/SetupWindow.h"
#include "store/Store.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Owns the tray app's long-lived parts and starts them in the launch order: the log's
// header line, the history, the text reader and title writer, the clipboard monitor, the
// tray icon with its menu and the "changed" signal from the MCP server; then, a step per turn
// of the event loop, the global shortcuts, the menu's titles, the screenshot watcher, the
// catching up on clips saved while the app was not running and the paste queue's pruning.
// The island, the Library, the settings window and the windows' icon are made when first
// needed. Also the app's commands that several parts
// call. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Ids of the app-wide hot keys; quick paste of digit d is quickPasteBaseId + d.
    static constexpr quint32 islandHotKeyId = 1;
    static constexpr quint32 queueHotKeyId = 2;
    static constexpr quint32 libraryHotKeyId = 3;
    static constexpr quint32 quickPasteBaseId = 10;
    // From the Library's paste to the paste into the reactivated app.
    static constexpr int libraryPasteDelayMs = 200;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // Runs the launch sequence up to the clipboard watched and the tray icon shown, and
    // leaves the rest to the event loop. False when the history could not be
    // opened (the user has been told; the app should quit).
    bool launch();
    // Whether the whole launch is done, the steps left to the event loop too.
    bool launched() const { return m_store && m_pending.empty(); }

    // The header line's account of how picks reach the app in front.
    static QString pasteRoute(const platform::DesktopRoutes *routes, bool canPaste);

    // The parts, for the windows that come later and for tests. Null before launch().
    Store *store() const { return m_store.get(); }
    Monitor *monitor() const { return m_monitor.get(); }
    PasteQueue &queue() { return m_queue; }
    const std::vector<std::unique_ptr<HotKey>> &hotKeys() const { return m_hotKeys; }
    ClipShortcuts *clipShortcuts() const { return m_clipShortcuts.get(); }
    // Null until first needed (opened, or hovering turned on).
    Island *island() const { return m_island.get(); }
    StatusMenu *statusMenu() const { return m_menu.get(); }
    // Tells when another program changed the preferences (windows redraw on its signal).
    PrefsWatcher *prefsWatcher() const { return m_prefsWatcher.get(); }
    // Null until first opened.
    LibraryWindow *library() const { return m_library.get(); }
    SettingsWindow *settings() const { return m_settings.get(); }

    // Closes an open island, else opens it holding the keyboard.
    void toggleIsland();
    // Remembers the app the user was in (unless the Library is already on screen), then
    // shows the Library.
    void openLibrary();
    // The Library's paste: the clip on the clipboard, the Library hidden, the remembered app
    // activated and, a moment later, the paste into it; only the copy when no app is left.
    // otherForm: Shift+Return, which turns the plain-text setting around for this paste.
    void pasteFromLibrary(const Clip &clip, bool otherForm = false);
    Result<Clip> editText(const Clip &clip, const QString &text);
    Result<Clip> addTyped(const QString &text);

    // Types the clip's text (a files clip's paths, one a line) into the terminal agent's
    // prompt off the main thread; a failure is logged and shown.
    void sendToAgent(const Clip &clip, const VelvixLink::Agent &agent);

    // The paste queue's commands.
    void enqueue(const QList<Clip> &clips, bool fromLibrary);
    void pasteNextInQueue();
    void clearQueue();
    void pruneQueue();

    // Asks, then empties the history (keeping pinned clips when the user says so).
    void clearHistory();
    // Keeps at most limit clips from now on (at least one), asking first when clips would
    // go. False when the user cancelled.
    bool setRetention(int limit);
    // Logs and shows how registering the MCP server with an AI tool went.
    void report(const QString &target, bool ok, const QString &message);
    // Opens the MCP access log (made empty first when missing) in the user's default app.
    void openMCPLog();
    // Shows how to get pasting to work.
    void requestPaste();
    void openHelp();
    HelpWindow &help() { return m_help; }
    SetupWindow &setup() { return m_setup; }
    void openSettings();
    // A desktop duty's route was chosen late (the shortcuts, once the portal answered): the
    // Settings window reads them again.
    void routesChanged();
    // The quit work: the history cleared (pinned clips kept) when the user asked for that.
    void applicationWillTerminate();
    // What the settings window asks of the app.
    SettingsActions settingsActions();

    // Drops and registers again the island, queue and Library shortcuts and quick paste.
    void registerHotKeys();
    // Pastes the n-th most recent clip the user copied (1 to 5); nothing when there are fewer.
    void quickPaste(int n);
    // Puts the clip on the clipboard, in the form the plain-text setting chooses, and pastes
    // it into the frontmost app.
    void paste(const Clip &clip);
    // Gives the clip the combination (none clears it), moving it from any other clip.
    Result<void> setShortcut(const Clip &clip, const std::optional<KeyCombo> &combo);
    // While a shortcut is recorded in Settings, none of the program's shortcuts is grabbed.
    void recordingChanged(bool recording);

private:
    void queueTheRestOfTheLaunch();
    void runPending();
    void showWindowIcon();
    Island &ensureIsland();
    void createIsland();
    LibraryWindow &libraryWindow();
    // Hovering was turned on or off, or may now work or not.
    void hoverChanged();
    void buildMenu();
    // The island's nine and the Library's list read again after the history changed behind
    // their observations.
    void reloadViews();
    platform::Alerts::Answer ask(const platform::Alerts::Question &question);
    // Applies preferences another program changed (the MCP server, the user's editor).
    void preferencesChanged(const QStringList &keys);
    // Another process changed the history (announced on the bus): the views read it anew.
    void historyChangedElsewhere();

    PasteQueue m_queue;
    HelpWindow m_help;
    SetupWindow m_setup;
    std::vector<std::unique_ptr<HotKey>> m_hotKeys;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<TextReader> m_textReader;
    std::unique_ptr<Summarizer> m_summarizer;
    std::unique_ptr<Monitor> m_monitor;
    std::unique_ptr<ClipboardKeeper> m_keeper;
    std::unique_ptr<Screenshots> m_screenshots;
    std::unique_ptr<Island> m_island;
    std::unique_ptr<LibraryWindow> m_library;
    std::unique_ptr<ClipShortcuts> m_clipShortcuts;
    std::unique_ptr<PrefsWatcher> m_prefsWatcher;
    std::unique_ptr<SettingsModel> m_settingsModel;
    std::unique_ptr<SettingsWindow> m_settings;
    QTimer m_historyChanged;
    std::optional<platform::RunningApp> m_previousApp;
    std::unique_ptr<StatusMenu> m_menu;
    // The launch's steps left for the event loop, in order.
    std::deque<std::function<void()>> m_pending;
    bool m_windowIcon = false;
};
