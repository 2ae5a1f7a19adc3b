#pragma once

#include "core/DesktopEntries.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QSet>

#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;
class WaylandConnection;
struct wl_seat;
struct org_kde_plasma_window;
struct org_kde_plasma_window_management;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

// The running apps from the compositor's list of toplevel windows (each with its app id and
// whether it is the activated one): wlroots' foreign-toplevel list, else KDE's window
// management (which KWin offers only to a program whose desktop entry asks for it). Read on a
// private connection on the main thread. What needs no display (desktop entries, opening
// files) comes from the given workspace.
class ToplevelWorkspace : public QObject, public platform::Workspace {
    Q_OBJECT
public:
    // Connects and asks for the list; isAvailable() says whether the compositor keeps one.
    explicit ToplevelWorkspace(platform::Workspace &desktop, QObject *parent = nullptr);
    ~ToplevelWorkspace() override;

    bool isAvailable() const { return m_manager != nullptr || m_plasma != nullptr; }

    std::optional<platform::RunningApp> frontmostApp() const override;
    bool activate(const platform::RunningApp &app) override;
    bool isTerminated(const platform::RunningApp &app) const override;
    std::optional<platform::RunningApp> runningApp(const QString &appId) const override;
    bool open(const QUrl &url) override { return m_desktop.open(url); }
    bool reveal(const QString &filePath) override { return m_desktop.reveal(filePath); }
    std::optional<QString> desktopEntry(const QString &appId) const override { return m_desktop.desktopEntry(appId); }
    QString iconName(const QString &appId) const override { return m_desktop.iconName(appId); }

private:
    struct Toplevel {
        quint64 id = 0;       // stands for the window in RunningApp
        QString appId;        // as the window says, pending until "done"
        bool activated = false;
        QString shownAppId;   // as of the last "done"
        bool shownActivated = false;
    };

    // Reads what the compositor sent since the last look, so the answer is current.
    void catchUp() const;
    platform::RunningApp appOf(const Toplevel &toplevel) const;
    const std::pair<void *const, Toplevel> *find(quint64 id) const;
    void watchPlasmaWindow(std::uint32_t id, const char *uuid);

    static void onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle);
    static void onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *);
    static void onTitle(void *, zwlr_foreign_toplevel_handle_v1 *, const char *) {}
    static void onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *appId);
    static void onOutput(void *, zwlr_foreign_toplevel_handle_v1 *, struct wl_output *) {}
    static void onState(void *data, zwlr_foreign_toplevel_handle_v1 *handle, struct wl_array *state);
    static void onDone(void *data, zwlr_foreign_toplevel_handle_v1 *handle);
    static void onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle);
    static void onParent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}
    static void onPlasmaWindow(void *data, org_kde_plasma_window_management *, std::uint32_t id);
    static void onPlasmaWindowWithUuid(void *data, org_kde_plasma_window_management *, std::uint32_t id,
                                       const char *uuid);
    static void onPlasmaAppId(void *data, org_kde_plasma_window *window, const char *appId);
    static void onPlasmaState(void *data, org_kde_plasma_window *window, std::uint32_t flags);
    static void onPlasmaUnmapped(void *data, org_kde_plasma_window *window);

    platform::Workspace &m_desktop;
    std::unique_ptr<WaylandConnection> m_wayland;
    wl_seat *m_seat = nullptr;
    zwlr_foreign_toplevel_manager_v1 *m_manager = nullptr;
    org_kde_plasma_window_management *m_plasma = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // By the protocol object of the window: a foreign-toplevel handle or a KDE window.
    std::map<void *, Toplevel> m_toplevels;
    QSet<std::uint32_t> m_plasmaIds; // KDE's windows already asked for (it may announce one twice)
    quint64 m_nextId = 1;
    QList<DesktopEntries::Entry> m_entries;
};
