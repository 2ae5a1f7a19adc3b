#pragma once

#include "core/DesktopEntries.h"
#include "platform/Workspace.h"

#include <QList>

#include <cstdint>

struct xcb_connection_t;

// Running applications as the window manager reports them (EWMH): the active window, the
// client list, a window's app id and process. An app id is the window's
// _GTK_APPLICATION_ID, else the desktop entry whose StartupWMClass matches its WM_CLASS
// class, else that class. Without a window manager there is no frontmost app.
class X11Workspace : public platform::Workspace {
public:
    // Connects to $DISPLAY and reads the installed desktop entries once.
    X11Workspace();
    ~X11Workspace() override;
    X11Workspace(const X11Workspace &) = delete;
    X11Workspace &operator=(const X11Workspace &) = delete;

    std::optional<platform::RunningApp> frontmostApp() const override;
    bool activate(const platform::RunningApp &app) override;
    bool isTerminated(const platform::RunningApp &app) const override;
    std::optional<platform::RunningApp> runningApp(const QString &appId) const override;
    bool open(const QUrl &url) override;
    bool reveal(const QString &filePath) override;
    std::optional<QString> desktopEntry(const QString &appId) const override;
    QString iconName(const QString &appId) const override;

private:
    uint32_t atom(const char *name) const;
    QByteArray property(uint32_t window, uint32_t name, uint32_t type) const;
    std::optional<platform::RunningApp> appOf(uint32_t window) const;

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    QList<DesktopEntries::Entry> m_entries;
};
