#pragma once

#include "capture/Monitor.h"
#include "store/Store.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// Owns the tray app's long-lived parts and starts them in the launch order: the log's
// header line, the history, the clipboard monitor, the "changed" signal from the MCP
// server, and the tray icon with its menu. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // Runs the launch sequence. False when the history could not be opened (the user has
    // been told; the app should quit).
    bool launch();

private:
    void buildMenu();
    void refreshMenu();

    std::unique_ptr<Store> m_store;
    std::unique_ptr<Monitor> m_monitor;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_countItem = nullptr;
    QSystemTrayIcon *m_status = nullptr;
};
