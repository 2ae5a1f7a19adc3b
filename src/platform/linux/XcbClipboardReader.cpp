#include "XcbClipboardReader.h"

#include "X11WindowApp.h"

#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

const QString plainText = QStringLiteral("text/plain");

// X's names for plain text, best first. Content typed STRING is Latin-1, the rest UTF-8.
constexpr const char *textTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT"};

bool isTextTarget(const QString &name)
{
    return name == u"UTF8_STRING" || name == u"STRING" || name == u"TEXT" || name == u"COMPOUND_TEXT" ||
           name.startsWith(u"text/plain");
}

// Selection bookkeeping and Qt's own synthesized type: never content.
bool isPseudoType(const QString &name)
{
    return name == u"TARGETS" || name == u"MULTIPLE" || name == u"TIMESTAMP" || name == u"SAVE_TARGETS" ||
           name == u"DELETE" || name == u"INSERT_SELECTION" || name == u"INSERT_PROPERTY" ||
           name == u"application/x-qt-image";
}

Error noAnswerIn(int milliseconds)
{
    return Error{u"the clipboard owner did not answer within "_qs + QString::number(milliseconds / 1000.0) + u" s",
                 platform::ClipboardReader::noAnswer};
}

Error tooLargeError(qsizetype maxBytes)
{
    return Error{u"larger than "_qs + QString::number(maxBytes) + u" bytes", platform::ClipboardReader::tooLarge};
}

// The next event the predicate accepts (the caller frees it); null at the deadline or when
// the connection broke. Other events are dropped: the connection only hears about the
// reader's own window.
xcb_generic_event_t *waitFor(xcb_connection_t *connection, const std::function<bool(xcb_generic_event_t *)> &accept,
                             const QDeadlineTimer &deadline)
{
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if (accept(event))
                return event;
            std::free(event);
        }
        if (xcb_connection_has_error(connection) || deadline.hasExpired())
            return nullptr;
        ::poll(&socket, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
    }
}

} // namespace

XcbClipboardReader::XcbClipboardReader(const char *selection)
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    m_window = createWindow();
    m_selection = atom(selection);
    m_property = atom("SNIPWELL_CLIPBOARD");
    m_incr = atom("INCR");
    xcb_flush(m_connection);
}

XcbClipboardReader::~XcbClipboardReader()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t XcbClipboardReader::createWindow()
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const std::uint32_t window = xcb_generate_id(m_connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE; // the chunks of an INCR transfer
    xcb_create_window(m_connection, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    return window;
}

void XcbClipboardReader::abandonTransfer()
{
    const auto owner = owned(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    // No longer hearing of the window's property changes: the old owner's late pieces
    // never wake a later read.
    const std::uint32_t none = 0;
    xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &none);
    m_abandoned.append({m_window, owner ? owner->owner : std::uint32_t(XCB_NONE)});
    // Each abandoned window costs the X server little, but an owner that never lets go
    // must not make them pile up.
    constexpr qsizetype maxAbandoned = 16;
    if (m_abandoned.size() > maxAbandoned)
        xcb_destroy_window(m_connection, m_abandoned.takeFirst().window);
    m_window = createWindow();
    xcb_flush(m_connection);
}

void XcbClipboardReader::releaseAbandoned()
{
    if (m_abandoned.isEmpty())
        return;
    const auto owner = owned(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    const std::uint32_t current = owner ? owner->owner : std::uint32_t(XCB_NONE);
    m_abandoned.removeIf([&](const Abandoned &abandoned) {
        if (abandoned.owner == current)
            return false;
        xcb_destroy_window(m_connection, abandoned.window);
        return true;
    });
}

XcbClipboardReader::Atom XcbClipboardReader::atom(const char *name) const
{
    const auto reply =
        owned(xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
                                    nullptr));
    return reply ? reply->atom : Atom(XCB_ATOM_NONE);
}

std::optional<platform::RunningApp> XcbClipboardReader::ownerApp()
{
    if (!m_window || xcb_connection_has_error(m_connection))
        return std::nullopt;
    const auto reply = owned(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    if (!reply || reply->owner == XCB_NONE)
        return std::nullopt;
    if (!m_entries)
        m_entries = DesktopEntries::all();
    const std::uint32_t owner = reply->owner;
    // Toolkits own the clipboard through a hidden window; the window it names as its
    // client leader may be the one that says which app it is.
    const std::uint32_t leader = X11WindowApp::cardinal(m_connection, owner, atom("WM_CLIENT_LEADER"), XCB_ATOM_WINDOW);
    for (const std::uint32_t window : {owner, leader}) {
        if (std::optional<platform::RunningApp> app = X11WindowApp::appOf(m_connection, window, *m_entries))
            return app;
    }
    // Only a process: the app of a window of that process that the window manager lists.
    const Atom pidAtom = atom("_NET_WM_PID");
    std::uint32_t pid = X11WindowApp::cardinal(m_connection, owner, pidAtom, XCB_ATOM_CARDINAL);
    if (!pid && leader)
        pid = X11WindowApp::cardinal(m_connection, leader, pidAtom, XCB_ATOM_CARDINAL);
    if (!pid)
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const QByteArray clients =
        X11WindowApp::property(m_connection, screen->root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    for (qsizetype offset = 0; offset + 4 <= clients.size(); offset += 4) {
        std::uint32_t client = 0;
        std::memcpy(&client, clients.constData() + offset, sizeof client);
        if (X11WindowApp::cardinal(m_connection, client, pidAtom, XCB_ATOM_CARDINAL) == pid)
            return X11WindowApp::appOf(m_connection, client, *m_entries);
    }
    return std::nullopt;
}

bool XcbClipboardReader::buttonHeld()
{
    if (!m_window || xcb_connection_has_error(m_connection))
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const auto pointer =
        owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, screen->root), nullptr));
    constexpr std::uint16_t buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3;
    return pointer && (pointer->mask & buttons) != 0;
}

Result<QStringList> XcbClipboardReader::types()
{
    const Result<QByteArray> targets = convert(atom("TARGETS"), 64 * 1024);
    if (!targets)
        return targets.error();
    const qsizetype count = targets.value().size() / qsizetype(sizeof(Atom));
    const auto *atoms = reinterpret_cast<const Atom *>(targets.value().constData());
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (qsizetype i = 0; i < count; ++i)
        cookies.push_back(xcb_get_atom_name(m_connection, atoms[i]));
    QStringList types;
    for (const xcb_get_atom_name_cookie_t cookie : cookies) {
        const auto name = owned(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (!name)
            continue;
        QString type = QString::fromLatin1(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
        if (isTextTarget(type))
            type = plainText;
        if (!isPseudoType(type) && !types.contains(type))
            types.append(type);
    }
    return types;
}

Result<QByteArray> XcbClipboardReader::data(const QString &mimeType, qsizetype maxBytes)
{
    if (mimeType != plainText)
        return convert(atom(mimeType.toLatin1().constData()), maxBytes);
    for (const char *target : textTargets) {
        Atom type = XCB_ATOM_NONE;
        Result<QByteArray> text = convert(atom(target), maxBytes, &type);
        if (!text && text.error().code == notOffered)
            continue;
        if (text && type == XCB_ATOM_STRING)
            return QString::fromLatin1(text.value()).toUtf8();
        return text;
    }
    return Error{u"no plain text offered"_qs, notOffered};
}

Result<QByteArray> XcbClipboardReader::convert(Atom target, qsizetype maxBytes, Atom *type)
{
    if (!m_window || xcb_connection_has_error(m_connection))
        return Error{u"no X display"_qs, notOffered};
    releaseAbandoned();
    // What an earlier owner answered too late must not pass for this answer. The window's
    // property is not touched before asking: every read leaves it deleted, and deleting it
    // again is what an owner still sending chunks would take for a request for more.
    while (xcb_generic_event_t *late = xcb_poll_for_event(m_connection))
        std::free(late);
    xcb_convert_selection(m_connection, m_window, m_selection, target, m_property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);

    const auto isAnswer = [&](xcb_generic_event_t *event) {
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
        return notify->requestor == m_window && notify->target == target;
    };
    const auto notify = owned(waitFor(m_connection, isAnswer, QDeadlineTimer(answerTimeoutMs)));
    if (!notify) {
        // The owner may still answer into the window.
        abandonTransfer();
        return noAnswerIn(answerTimeoutMs);
    }
    if (reinterpret_cast<xcb_selection_notify_event_t *>(notify.get())->property == XCB_ATOM_NONE)
        return Error{u"the clipboard owner does not offer the type"_qs, notOffered};

    // The X server, not the owner, answers these.
    const auto head =
        owned(xcb_get_property_reply(m_connection,
                                     xcb_get_property(m_connection, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                                     nullptr));
    if (!head)
        return Error{u"the X server did not answer"_qs, noAnswer};
    if (head->type == m_incr) {
        // A large transfer in chunks; the value is a lower bound of its size.
        const qsizetype lowerBound = xcb_get_property_value_length(head.get()) >= 4
                                         ? qsizetype(*static_cast<const std::uint32_t *>(xcb_get_property_value(head.get())))
                                         : 0;
        return readIncrementally(lowerBound, maxBytes, type);
    }
    if (type)
        *type = head->type;
    const qsizetype size = xcb_get_property_value_length(head.get()) + qsizetype(head->bytes_after);
    if (size > maxBytes) {
        xcb_delete_property(m_connection, m_window, m_property);
        xcb_flush(m_connection);
        return tooLargeError(maxBytes);
    }
    const auto whole = owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, std::uint32_t(size / 4 + 1)),
        nullptr));
    if (!whole)
        return Error{u"the X server did not answer"_qs, noAnswer};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(whole.get())),
                      xcb_get_property_value_length(whole.get()));
}

Result<QByteArray> XcbClipboardReader::readIncrementally(qsizetype lowerBound, qsizetype maxBytes, Atom *type)
{
    // Too large already: the transfer is never started. The owner waits for the
    // announcement to go; it is left in place, on a window no later read uses.
    if (lowerBound > maxBytes) {
        abandonTransfer();
        return tooLargeError(maxBytes);
    }
    const QDeadlineTimer transfer(transferTimeoutMs);
    // Deleting the announcement asks for the first chunk.
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_flush(m_connection);
    const auto isNewChunk = [this](xcb_generic_event_t *event) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
        return property->window == m_window && property->atom == m_property &&
               property->state == XCB_PROPERTY_NEW_VALUE;
    };
    QByteArray bytes;
    for (;;) {
        const QDeadlineTimer answer(std::min<qint64>(answerTimeoutMs, transfer.remainingTime()));
        const auto chunkReady = owned(waitFor(m_connection, isNewChunk, answer));
        if (!chunkReady) {
            abandonTransfer();
            return noAnswerIn(transfer.hasExpired() ? transferTimeoutMs : answerTimeoutMs);
        }
        // Reading a chunk with delete asks for the next one; an empty chunk ends the transfer.
        const std::uint32_t room = std::uint32_t((maxBytes - bytes.size()) / 4 + 1);
        const auto chunk = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, room),
            nullptr));
        if (!chunk)
            return Error{u"the X server did not answer"_qs, noAnswer};
        const int length = xcb_get_property_value_length(chunk.get());
        if (length == 0)
            return bytes;
        if (chunk->bytes_after > 0 || bytes.size() + length > maxBytes) {
            // The chunk was read with delete, so the owner is sending the next one already.
            abandonTransfer();
            return tooLargeError(maxBytes);
        }
        if (type)
            *type = chunk->type;
        bytes.append(static_cast<const char *>(xcb_get_property_value(chunk.get())), length);
    }
}
