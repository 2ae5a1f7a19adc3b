/*
 * Keeps a table of open windows from the compositor's events and answers from it which app is in
 * front, still there or to be activated. The wlr foreign-toplevel protocol feeds the table where
 * it is offered, otherwise KDE's Plasma window management. Keys are the protocol's handles as bare
 * pointers, and m_plasma tells which type to cast them back to. The queries call catchUp() first,
 * so that waiting events reach the table, and then read only the shown fields.
 */
#include "ToplevelWorkspace.h"

#include "WaylandConnection.h"
#include "plasma-window-management-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>

ToplevelWorkspace::ToplevelWorkspace(platform::Workspace &desktop, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_entries(DesktopEntries::all())
{
    m_wayland = WaylandConnection::open();
    // Leaving early here or below is no error: the table stays empty, so no app is found and
    // activate() returns false.
    if (!m_wayland)
        return;
    m_seat = static_cast<wl_seat *>(m_wayland->bind(&wl_seat_interface, 1));
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
        m_wayland->bind(&zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (m_manager) {
        // Static because libwayland keeps the pointer to the listener, not a copy of it.
        static const zwlr_foreign_toplevel_manager_v1_listener listener = {onToplevel, onFinished};
        zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
    } else {
        m_plasma = static_cast<org_kde_plasma_window_management *>(
            m_wayland->bind(&org_kde_plasma_window_management_interface, 16, 4)); // windows end by request from 4
        if (!m_plasma)
            return;
        // The events of no interest still get an empty function: libwayland aborts when an event
        // arrives for a null entry.
        static const org_kde_plasma_window_management_listener listener = {
            .show_desktop_changed = [](void *, org_kde_plasma_window_management *, std::uint32_t) {},
            .window = onPlasmaWindow,
            .stacking_order_changed = [](void *, org_kde_plasma_window_management *, wl_array *) {},
            .stacking_order_uuid_changed = [](void *, org_kde_plasma_window_management *, const char *) {},
            .window_with_uuid = onPlasmaWindowWithUuid,
        };
        org_kde_plasma_window_management_add_listener(m_plasma, &listener, this);
    }
    // The first answer lists the windows; a second one brings their app ids and states.
    wl_display_roundtrip(m_wayland->display());
    wl_display_roundtrip(m_wayland->display());
    // Read as it comes, so a busy desktop's title changes never fill the connection up.
    m_notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(m_wayland->display()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { catchUp(); });
}

ToplevelWorkspace::~ToplevelWorkspace()
{
    // Stopped first, so nothing watches the socket while the objects behind it are taken down. The
    // window handles then go before the manager they came from.
    m_notifier.reset();
    for (const auto &toplevel : m_toplevels) {
        if (m_plasma)
            org_kde_plasma_window_destroy(static_cast<org_kde_plasma_window *>(toplevel.first));
        else
            zwlr_foreign_toplevel_handle_v1_destroy(static_cast<zwlr_foreign_toplevel_handle_v1 *>(toplevel.first));
    }
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    if (m_plasma)
        org_kde_plasma_window_management_destroy(m_plasma);
    if (m_seat)
        wl_seat_destroy(m_seat);
}

// Const, yet the table can change in here: the listeners hold a non-const pointer to this object
// and run inside the roundtrip. Pointers and iterators into m_toplevels must therefore be taken
// after this call, not before. If the connection has broken, the queries go on answering from the
// last known table.
void ToplevelWorkspace::catchUp() const
{
    if (!m_wayland)
        return;
    // The compositor is asked for nothing but a sync: it answers at once.
    wl_display_roundtrip(m_wayland->display());
}

platform::RunningApp ToplevelWorkspace::appOf(const Toplevel &toplevel) const
{
    platform::RunningApp app;
    app.window = toplevel.id;
    // With no matching entry, the raw app id serves as both id and name.
    app.appId = toplevel.shownAppId;
    app.name = toplevel.shownAppId;
    // The app id is the desktop entry's name where the app follows the convention; older
    // apps give their window class, which the entry names as StartupWMClass.
    for (const DesktopEntries::Entry &entry : m_entries) {
        // The entry's id matches in any case, StartupWMClass only exactly, and the first match
        // wins. A window calling itself "Editor" matches the entry "editor" and is reported under
        // that spelling; if the entry has no name, the name stays "Editor".
        if (entry.id.compare(toplevel.shownAppId, Qt::CaseInsensitive) == 0 ||
            entry.startupWMClass == toplevel.shownAppId) {
            app.appId = entry.id;
            if (!entry.name.isEmpty())
                app.name = entry.name;
            break;
        }
    }
    return app;
}

std::optional<platform::RunningApp> ToplevelWorkspace::frontmostApp() const
{
    catchUp();
    for (const auto &toplevel : m_toplevels) {
        // An active window whose app id has not arrived is passed over, so no result can also mean
        // that the front window is still unnamed.
        if (toplevel.second.shownActivated && !toplevel.second.shownAppId.isEmpty())
            return appOf(toplevel.second);
    }
    return std::nullopt;
}

// Callers hold the counted id rather than the handle, since a freed handle's address can come back
// for another window. The table is keyed by handle, so the id takes a search. Null means the
// window has gone.
const std::pair<void *const, ToplevelWorkspace::Toplevel> *ToplevelWorkspace::find(quint64 id) const
{
    for (const auto &toplevel : m_toplevels) {
        if (toplevel.second.id == id)
            return &toplevel;
    }
    return nullptr;
}

bool ToplevelWorkspace::activate(const platform::RunningApp &app)
{
    catchUp();
    const auto *toplevel = find(app.window);
    // Only the wlr request names a seat; Plasma activates without one.
    if (!toplevel || (!m_seat && !m_plasma))
        return false;
    if (m_plasma) {
        // The first value names the state bits to change and the second gives their new settings.
        // Passing the active bit in both turns it on and leaves the others alone.
        org_kde_plasma_window_set_state(static_cast<org_kde_plasma_window *>(toplevel->first),
                                        ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
                                        ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    } else {
        zwlr_foreign_toplevel_handle_v1_activate(static_cast<zwlr_foreign_toplevel_handle_v1 *>(toplevel->first),
                                                 m_seat);
    }
    // True says that the request was sent, not that the compositor brought the window forward.
    return wl_display_flush(m_wayland->display()) >= 0;
}

bool ToplevelWorkspace::isTerminated(const platform::RunningApp &app) const
{
    catchUp();
    // Judged by the window alone: an app whose window has closed counts as terminated even if its
    // process runs on.
    return find(app.window) == nullptr;
}

std::optional<platform::RunningApp> ToplevelWorkspace::runningApp(const QString &appId) const
{
    catchUp();
    for (const auto &toplevel : m_toplevels) {
        const platform::RunningApp app = appOf(toplevel.second);
        // Compared after appOf() has resolved it, so a window that matches a desktop entry is
        // found by the entry's id, not by its window class. With several windows of one app, the
        // first in the table is returned.
        if (app.appId == appId)
            return app;
    }
    return std::nullopt;
}

void ToplevelWorkspace::onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *,
                                   zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *self = static_cast<ToplevelWorkspace *>(data);
    // The order is that of the protocol's events; onOutput stands twice, for entering and for
    // leaving an output.
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {onTitle, onAppId,  onOutput, onOutput,
                                                                      onState, onDone,   onClosed, onParent};
    // The entry exists from here on, but its shown app id stays empty until the first onDone(), so
    // frontmostApp() cannot return a half-described window.
    self->m_toplevels[handle].id = self->m_nextId++;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, self);
}

void ToplevelWorkspace::onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *)
{
    auto *self = static_cast<ToplevelWorkspace *>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(self->m_manager);
    // Null keeps the destructor from destroying the manager twice. Windows already in the table
    // stay, with their handles.
    self->m_manager = nullptr;
}

void ToplevelWorkspace::onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *appId)
{
    // Only noted here; the queries see it after onDone().
    static_cast<ToplevelWorkspace *>(data)->m_toplevels[handle].appId = QString::fromUtf8(appId);
}

void ToplevelWorkspace::onState(void *data, zwlr_foreign_toplevel_handle_v1 *handle, wl_array *state)
{
    bool activated = false;
    const auto *states = static_cast<const std::uint32_t *>(state->data);
    // The array's size is in bytes: 8 bytes hold two states. Each event carries the full set, so a
    // list without the activated state means that the window has lost it.
    for (size_t i = 0; i < state->size / sizeof(std::uint32_t); ++i)
        activated = activated || states[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    static_cast<ToplevelWorkspace *>(data)->m_toplevels[handle].activated = activated;
}

void ToplevelWorkspace::onDone(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
{
    // Changes come in a batch that "done" closes: only then do they hold together.
    Toplevel &toplevel = static_cast<ToplevelWorkspace *>(data)->m_toplevels[handle];
    toplevel.shownAppId = toplevel.appId;
    toplevel.shownActivated = toplevel.activated;
}

void ToplevelWorkspace::onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
{
    // Once the entry is gone, find() returns null for its id, which is how isTerminated() learns
    // of the close.
    static_cast<ToplevelWorkspace *>(data)->m_toplevels.erase(handle);
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
}

void ToplevelWorkspace::onPlasmaWindow(void *data, org_kde_plasma_window_management *, std::uint32_t id)
{
    static_cast<ToplevelWorkspace *>(data)->watchPlasmaWindow(id, nullptr);
}

void ToplevelWorkspace::onPlasmaWindowWithUuid(void *data, org_kde_plasma_window_management *, std::uint32_t id,
                                               const char *uuid)
{
    static_cast<ToplevelWorkspace *>(data)->watchPlasmaWindow(id, uuid);
}

void ToplevelWorkspace::watchPlasmaWindow(std::uint32_t id, const char *uuid)
{
    // The same window can be announced by both events, with and without a uuid. The first
    // announcement counts; a second would give one window two entries and two ids.
    if (m_plasmaIds.contains(id))
        return;
    m_plasmaIds.insert(id);
    // Each change comes on its own, with no batch to close: what is known is in force at once.
    static const org_kde_plasma_window_listener listener = {
        .title_changed = [](void *, org_kde_plasma_window *, const char *) {},
        .app_id_changed = onPlasmaAppId,
        .state_changed = onPlasmaState,
        .virtual_desktop_changed = [](void *, org_kde_plasma_window *, std::int32_t) {},
        .themed_icon_name_changed = [](void *, org_kde_plasma_window *, const char *) {},
        .unmapped = onPlasmaUnmapped,
        .initial_state = [](void *, org_kde_plasma_window *) {},
        .parent_window = [](void *, org_kde_plasma_window *, org_kde_plasma_window *) {},
        .geometry = [](void *, org_kde_plasma_window *, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t) {},
        .icon_changed = [](void *, org_kde_plasma_window *) {},
        .pid_changed = [](void *, org_kde_plasma_window *, std::uint32_t) {},
        .virtual_desktop_entered = [](void *, org_kde_plasma_window *, const char *) {},
        .virtual_desktop_left = [](void *, org_kde_plasma_window *, const char *) {},
        .application_menu = [](void *, org_kde_plasma_window *, const char *, const char *) {},
        .activity_entered = [](void *, org_kde_plasma_window *, const char *) {},
        .activity_left = [](void *, org_kde_plasma_window *, const char *) {},
        .resource_name_changed = [](void *, org_kde_plasma_window *, const char *) {},
    };
    // The uuid is used when the compositor gave one, the number otherwise.
    org_kde_plasma_window *window = uuid ? org_kde_plasma_window_management_get_window_by_uuid(m_plasma, uuid)
                                         : org_kde_plasma_window_management_get_window(m_plasma, id);
    // Events for the new window are dispatched only after this function returns, so the entry and
    // the listener are in place for the first of them.
    m_toplevels[window].id = m_nextId++;
    org_kde_plasma_window_add_listener(window, &listener, this);
}

void ToplevelWorkspace::onPlasmaAppId(void *data, org_kde_plasma_window *window, const char *appId)
{
    Toplevel &toplevel = static_cast<ToplevelWorkspace *>(data)->m_toplevels[window];
    toplevel.appId = toplevel.shownAppId = QString::fromUtf8(appId);
}

void ToplevelWorkspace::onPlasmaState(void *data, org_kde_plasma_window *window, std::uint32_t flags)
{
    Toplevel &toplevel = static_cast<ToplevelWorkspace *>(data)->m_toplevels[window];
    // The flags hold the whole state, so an event without the active bit takes the window out of
    // the front. The remaining bits are not looked at.
    toplevel.activated = toplevel.shownActivated = (flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0;
}

void ToplevelWorkspace::onPlasmaUnmapped(void *data, org_kde_plasma_window *window)
{
    // The entry goes before the handle is freed, so no key in the table points to a destroyed
    // window.
    static_cast<ToplevelWorkspace *>(data)->m_toplevels.erase(window);
    org_kde_plasma_window_destroy(window);
}
