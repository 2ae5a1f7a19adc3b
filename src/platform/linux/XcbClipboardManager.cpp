/*
 * Takes over the clipboard content of quitting programs, using one X connection and a small window
 * of its own. The constructor prepares both; start() claims the manager selection and launches the
 * thread that runs listen(). There answer() settles simple requests at once, but for a save
 * request it collects the content through readHandOver() and queues the handler to the object's
 * thread, which then sends the reply. So reply() runs on either thread, while the stored handlers
 * run on the object's alone. The destructor joins the thread before it touches the selection or
 * closes the connection.
 */
#include "XcbClipboardManager.h"

#include "XcbClipboardReader.h"

#include <QDeadlineTimer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Frees an xcb reply, which is malloc'd, at the end of its scope. A failed request gives a null
// pointer, so callers test it before use.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

} // namespace

XcbClipboardManager::XcbClipboardManager(QObject *parent) : QObject(parent)
{
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails. Leaving here keeps m_window at 0, which
    // start() and the destructor take as "no display".
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, 0, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    m_manager = atom("CLIPBOARD_MANAGER");
    m_clipboard = atom("CLIPBOARD");
    m_targets = atom("TARGETS");
    m_saveTargets = atom("SAVE_TARGETS");
    m_reader = std::make_unique<XcbClipboardReader>();
}

XcbClipboardManager::~XcbClipboardManager()
{
    // Joinable only if start() got as far as launching the thread. The byte's value means nothing:
    // that the pipe turns readable is what wakes the poll.
    if (m_listener.joinable()) {
        const char stop = 's';
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &stop, 1);
        m_listener.join();
    }
    for (const int end : m_wake) {
        if (end >= 0)
            ::close(end);
    }
    if (!m_connection)
        return;
    // Given up before the connection closes, and waited for: this process's own clipboard
    // asks the manager for a hand-over as it quits, and would wait seconds for one that
    // no longer listens.
    const auto owner =
        owned(xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_manager), nullptr));
    // Another manager may own the selection, and clearing it then would take it from that one.
    if (m_window && owner && owner->owner == m_window) {
        xcb_set_selection_owner(m_connection, XCB_NONE, m_manager, XCB_CURRENT_TIME);
        // The reply itself is of no use. X handles a connection's requests in order, so its
        // arrival proves that the selection was given up.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    xcb_disconnect(m_connection);
}

XcbClipboardManager::Atom XcbClipboardManager::atom(const char *name) const
{
    const auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : Atom(XCB_ATOM_NONE);
}

Result<void> XcbClipboardManager::start()
{
    if (!m_window || xcb_connection_has_error(m_connection))
        return Error{u"no X display"_qs};
    if (m_listener.joinable())
        return {};
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return Error{u"the X server has no XFixes extension"_qs};
    // The server assigns extension event numbers at run time, so listen() adds this base to the
    // XFixes event's own offset.
    m_xfixesEvent = xfixes->first_event;
    // XFixes answers nothing before the client said which version it speaks.
    std::free(xcb_xfixes_query_version_reply(m_connection, xcb_xfixes_query_version(m_connection, 5, 0), nullptr));
    // Plain changes of owner are not asked for: an ordinary copy in another program raises no
    // event here.
    xcb_xfixes_select_selection_input(m_connection, m_window, m_clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);

    // Another manager already serving the desktop keeps its job.
    const auto owner =
        owned(xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_manager), nullptr));
    // A failed query counts as not free, so the selection is claimed only when the server says
    // nobody owns it.
    const bool taken = owner && owner->owner == XCB_NONE;
    if (taken)
        xcb_set_selection_owner(m_connection, m_window, m_manager, XCB_CURRENT_TIME);
    xcb_flush(m_connection);

    if (::pipe(m_wake) != 0)
        return Error{u"could not make the listening thread's pipe: "_qs + QString::fromLocal8Bit(std::strerror(errno))};
    // Started last, since listen() reads the pipe and the event base without a lock. It runs even
    // when another manager holds the selection, so a vanished owner is still noticed.
    m_listener = std::thread([this] { listen(); });
    if (!taken)
        return Error{u"another clipboard manager serves this display"_qs};
    return {};
}

void XcbClipboardManager::listen()
{
    pollfd sources[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        // Emptied before polling: waiting for replies in start() may have moved events into xcb's
        // own queue, where the socket no longer shows them.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Drops the top bit, which marks events sent by another client: 158 becomes 30, a
            // selection request.
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST) {
                const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
                // The fields are copied because the event is freed below, while a queued answer
                // may still need them.
                answer({request->requestor, request->selection, request->target, request->property, request->time});
            } else if (type == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
                if (notify->selection == m_clipboard) {
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            if (m_ownerGone)
                                m_ownerGone();
                        },
                        Qt::QueuedConnection);
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection))
            return;
        ::poll(sources, 2, -1);
        if (sources[1].revents != 0)
            return;
    }
}

void XcbClipboardManager::answer(const Request &request)
{
    if (request.selection != m_manager || request.property == XCB_ATOM_NONE) {
        reply(request, false);
        return;
    }
    if (request.target == m_targets) {
        // The list must be in the requestor's property before the notification, which tells it to
        // read.
        const Atom targets[] = {m_targets, m_saveTargets};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                            32, 2, targets);
        reply(request, true);
        return;
    }
    if (request.target != m_saveTargets) {
        reply(request, false);
        return;
    }
    // Blocks the listening thread: other requests and the stop byte wait until the read ends.
    QMap<QString, QByteArray> formats = readHandOver();
    if (formats.isEmpty()) {
        reply(request, false);
        return;
    }
    // The program waits for the answer until the content is on the clipboard: only then
    // may it quit.
    QMetaObject::invokeMethod(
        this, [this, request, formats = std::move(formats)] { reply(request, m_handOver && m_handOver(formats)); },
        Qt::QueuedConnection);
}

QMap<QString, QByteArray> XcbClipboardManager::readHandOver()
{
    const QDeadlineTimer deadline(handOverTimeoutMs);
    QMap<QString, QByteArray> formats;
    const Result<QStringList> types = m_reader->types();
    if (!types)
        return formats;
    qsizetype total = 0;
    for (const QString &type : types.value()) {
        // Checked only between formats, so a read begun in time may finish after the deadline.
        if (deadline.hasExpired())
            break;
        // Each format may use what the earlier ones left: after 60 MiB, the next gets 4 MiB. One
        // that is too large is skipped, and a smaller one after it can still fit.
        const Result<QByteArray> bytes = m_reader->data(type, maxHandOverBytes - total);
        if (!bytes || bytes.value().isEmpty())
            continue;
        total += bytes.value().size();
        formats.insert(type, bytes.value());
    }
    return formats;
}

void XcbClipboardManager::reply(const Request &request, bool taken)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // The property is the verdict: the requestor's own means success, none means refusal.
    notify.property = taken ? request.property : Atom(XCB_ATOM_NONE);
    // With an empty event mask, X delivers the event to the client that created the requestor
    // window.
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    xcb_flush(m_connection);
}
