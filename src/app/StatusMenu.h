#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu, the one piece of the app always on screen. The titles are
// worked out afresh each time the menu opens, so a changed shortcut or a new clip shows at
// once. A left click on the icon opens the island. Main thread only.
class StatusMenu : public QObject {
    Q_OBJECT
public:
    // What the menu shows, from the app's state when it opens.
    struct Titles {
        QString count;      // "1 clip stashed", "12 clips stashed"
        QString island;     // "Open Snipwell (Ctrl+Super+V)"
        QString library;    // "Open Library (Ctrl+Super+L)"
        QString queue;      // "Clear Paste Queue (3 left, Ctrl+Super+N pastes the next)"
        bool queueVisible = false;
        bool permissionVisible = false; // "Allow Pasting..."

        bool operator==(const Titles &) const = default;
    };

    // The shortcuts' names come from the preferences.
    static Titles titles(int clipCount, int queued, bool canPaste);

    struct Commands {
        std::function<int()> clipCount; // a store error counts as 0
        std::function<int()> queued;
        std::function<bool()> canPaste;
        std::function<bool()> canCheckForUpdates;
        std::function<void()> openIsland;
        std::function<void()> openLibrary;
        std::function<void()> clearQueue;
        std::function<void()> requestPaste;
        std::function<void()> clearHistory;
        std::function<void()> openSettings;
        std::function<void()> checkForUpdates;
        std::function<void()> openHelp;
        std::function<void()> quit;
    };

    explicit StatusMenu(Commands commands, QObject *parent = nullptr);
    ~StatusMenu() override;

    QMenu *menu() const { return m_menu.get(); }
    // The tray icon; null where the desktop has no tray.
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    // Recomputes the titles: each time the menu opens, and once by the app after its launch
    // (the menu starts without them).
    void refresh();

    // Gives the tray icon the symbol for the application's palette, and draws it again each
    // time the desktop's colours change between light and dark.
    static void followPalette(QSystemTrayIcon *tray);

private:
    Commands m_commands;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_count = nullptr;
    QAction *m_island = nullptr;
    QAction *m_library = nullptr;
    QAction *m_queue = nullptr;
    QAction *m_permission = nullptr;
    QAction *m_updates = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
};
