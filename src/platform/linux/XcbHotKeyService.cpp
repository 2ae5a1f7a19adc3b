/*
 * Turns stored shortcuts into X key grabs and hands matching key presses to one handler by id.
 * Registration resolves the key code and modifiers in grab() and keeps the result in m_grabs under
 * a handle; pressed() later compares events with that same table. Events enter through
 * nativeEventFilter() on the application's connection or through readEvents() on an own one, and
 * both lead to handleEvent(). The modifier masks read from the server are shared by grabbing,
 * ungrabbing and matching, so after a mapping change the old grabs must be released before the
 * masks are read again.
 */
#include "XcbHotKeyService.h"

#include "MacKeyCodes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <utility>

namespace {

// The stored modifier bits (the portable form every shortcut is kept in).
constexpr quint32 storedCommand = 0x100; // Ctrl on Linux
constexpr quint32 storedShift = 0x200;
constexpr quint32 storedOption = 0x800;  // Alt
constexpr quint32 storedControl = 0x1000; // Super

constexpr xcb_keysym_t keysymAltL = 0xffe9;
constexpr xcb_keysym_t keysymMetaL = 0xffe7;
constexpr xcb_keysym_t keysymSuperL = 0xffeb;
constexpr xcb_keysym_t keysymNumLock = 0xff7f;

// The state of a key event also carries the pointer buttons, above these eight bits. Without this
// mask a shortcut pressed with a mouse button held would match no grab.
constexpr quint16 modifierStateMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                      XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

// xcb allocates replies and errors with malloc and leaves them to the caller, so free() is the
// matching release.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

XcbHotKeyService::XcbHotKeyService(Connection connection)
{
    if (connection == Connection::application && qGuiApp) {
        if (const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            m_connection = x11->connection();
    }
    if (!m_connection) {
        // xcb_connect returns an object even when it fails, so only the error test below tells. On
        // failure m_symbols stays null, which registerHotKey() reports as noDisplayStatus.
        m_connection = xcb_connect(nullptr, nullptr);
        m_ownConnection = true;
    }
    if (xcb_connection_has_error(m_connection))
        return;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    readModifierMapping();
    if (!m_ownConnection) {
        const char name[] = "XKEYBOARD";
        // The server assigns extension event codes, so the first one has to be asked for. The
        // length sent is 9, without the terminating zero.
        Reply<xcb_query_extension_reply_t> xkb(
            xcb_query_extension_reply(m_connection, xcb_query_extension(m_connection, sizeof name - 1, name), nullptr),
            &std::free);
        if (xkb && xkb->present)
            m_xkbFirstEvent = xkb->first_event;
        // The application reads its connection: its events pass through here first.
        QCoreApplication::instance()->installNativeEventFilter(this);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
}

XcbHotKeyService::~XcbHotKeyService()
{
    // The notifier goes first, so that no read can start on a connection about to be closed.
    m_notifier.reset();
    if (!m_ownConnection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_symbols) {
        // The application's connection stays open after this object and would otherwise keep the
        // grabs.
        for (const Grab &grab : std::as_const(m_grabs))
            ungrab(grab);
        xcb_flush(m_connection);
        xcb_key_symbols_free(m_symbols);
    }
    if (m_connection && m_ownConnection)
        xcb_disconnect(m_connection);
}

void XcbHotKeyService::setPressHandler(PressHandler handler)
{
    m_handler = std::move(handler);
}

int XcbHotKeyService::registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle)
{
    if (!m_symbols)
        return noDisplayStatus;
    Grab candidate{keyCode, modifiers, id};
    const int status = grab(candidate);
    if (status != 0)
        return status;
    // Handles count up from 1 and are not reused after an unregistration. A failed registration
    // leaves the caller's handle untouched.
    handle = ++m_lastHandle;
    m_grabs.insert(handle, candidate);
    return 0;
}

void XcbHotKeyService::unregisterHotKey(Handle handle)
{
    const auto found = m_grabs.constFind(handle);
    if (found == m_grabs.cend())
        return;
    ungrab(*found);
    xcb_flush(m_connection);
    m_grabs.erase(found);
}

// Fills in the X side of the grab and requests it in each lock state, returning 0 or the first
// error. The variants stand or fall together: one refusal releases the others. Adding the entry to
// m_grabs is left to the caller, after success, because the duplicate test here runs against that
// table.
int XcbHotKeyService::grab(Grab &grab)
{
    const std::optional<int> evdev = MacKeyCodes::toEvdev(int(grab.keyCode));
    if (!evdev)
        return unknownKeyStatus;
    // X key codes are evdev codes plus 8: evdev 30, the A key, is grabbed as 38.
    grab.xKeyCode = quint8(*evdev + 8);
    grab.xModifiers = 0;
    // Stored 0x300, Command with Shift, becomes 0x04 | 0x01 = 0x05. Alt and Super have no fixed X
    // bit, so their masks come from the keyboard mapping.
    if (grab.modifiers & storedCommand)
        grab.xModifiers |= XCB_MOD_MASK_CONTROL;
    if (grab.modifiers & storedShift)
        grab.xModifiers |= XCB_MOD_MASK_SHIFT;
    if (grab.modifiers & storedOption)
        grab.xModifiers |= m_altMask;
    if (grab.modifiers & storedControl)
        grab.xModifiers |= m_superMask;

    // X lets one client grab a combination twice without complaint; the second
    // registration would silently take over the first one's presses.
    for (const Grab &held : std::as_const(m_grabs)) {
        if (held.xKeyCode == grab.xKeyCode && held.xModifiers == grab.xModifiers)
            return refusedStatus;
    }

    QList<xcb_void_cookie_t> cookies;
    // The requests are all queued before the first answer is awaited, which saves a round trip for
    // each further variant.
    for (const quint16 lock : lockVariants()) {
        cookies.append(xcb_grab_key_checked(m_connection, 1, m_root, grab.xModifiers | lock, grab.xKeyCode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    int status = 0;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        // A null error means the variant was granted.
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie), &std::free);
        if (error && status == 0)
            status = error->error_code;
    }
    if (status != 0)
        ungrab(grab); // the variants that were granted
    // Waiting for the replies may have queued events the socket will not announce again.
    if (m_notifier)
        QMetaObject::invokeMethod(m_notifier.get(), [this] { readEvents(); }, Qt::QueuedConnection);
    return status;
}

void XcbHotKeyService::ungrab(const Grab &grab)
{
    // The variants follow the current Num Lock mask, so this must run before that mask changes, or
    // grabs made with the old one would stay behind. X ignores the release of a combination that
    // is not held.
    for (const quint16 lock : lockVariants())
        xcb_ungrab_key(m_connection, grab.xKeyCode, m_root, grab.xModifiers | lock);
}

quint16 XcbHotKeyService::lockMasks() const
{
    return XCB_MOD_MASK_LOCK | m_numLockMask;
}

QList<quint16> XcbHotKeyService::lockVariants() const
{
    // Caps Lock is 0x02. With Num Lock on Mod2 (0x10) the list becomes 0, 0x02, 0x10 and 0x12.
    QList<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (m_numLockMask != 0) // a keyboard without Num Lock has no such variants
        variants << m_numLockMask << quint16(XCB_MOD_MASK_LOCK | m_numLockMask);
    return variants;
}

void XcbHotKeyService::readModifierMapping()
{
    // The usual Alt and Super positions stand when the server sends no mapping or no modifier
    // holds those keys.
    m_altMask = XCB_MOD_MASK_1;
    m_superMask = XCB_MOD_MASK_4;
    m_numLockMask = 0;
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr), &std::free);
    if (!mapping)
        return;
    const xcb_keycode_t *keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    const auto maskHolding = [&](xcb_keysym_t keysym) -> quint16 {
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(m_symbols, keysym),
                                                                    &std::free);
        if (!codes)
            return 0;
        // The reply holds eight rows of perModifier slots, in the order Shift, Lock, Control, Mod1
        // to Mod5, and 0 marks an empty slot. With 4 slots a row, a Num Lock code at index 16 lies
        // in row 4, which gives 1 << 4 = 0x10, Mod2.
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t key = keys[modifier * perModifier + i];
                for (const xcb_keycode_t *code = codes.get(); key && *code != XCB_NO_SYMBOL; ++code) {
                    if (*code == key)
                        return quint16(1 << modifier);
                }
            }
        }
        return 0;
    };
    if (const quint16 alt = maskHolding(keysymAltL))
        m_altMask = alt;
    else if (const quint16 meta = maskHolding(keysymMetaL))
        m_altMask = meta;
    if (const quint16 super = maskHolding(keysymSuperL))
        m_superMask = super;
    m_numLockMask = maskHolding(keysymNumLock);
}

void XcbHotKeyService::regrabAll()
{
    for (const Grab &grab : std::as_const(m_grabs))
        ungrab(grab); // with the masks they were made with
    // The symbol table caches the old keyboard mapping, so it is replaced before
    // readModifierMapping() looks key codes up in it.
    xcb_key_symbols_free(m_symbols);
    m_symbols = xcb_key_symbols_alloc(m_connection);
    readModifierMapping();
    // The table is emptied first because grab() would otherwise find each entry's former self and
    // refuse it. Renewed grabs keep their handles, so callers can still unregister them. If two
    // now resolve to the same combination, the lower handle keeps it.
    const QMap<Handle, Grab> previous = std::exchange(m_grabs, {});
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        Grab renewed = it.value();
        // A grab another client took meanwhile stays lost until the next registration.
        if (grab(renewed) == 0)
            m_grabs.insert(it.key(), renewed);
    }
    xcb_flush(m_connection);
}

void XcbHotKeyService::readEvents()
{
    // One socket notification can stand for several events, so the queue is read until it is
    // empty.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        Reply<xcb_generic_event_t> owned(event, &std::free);
        handleEvent(event);
    }
}

bool XcbHotKeyService::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Returning true keeps Qt from processing the event any further.
    return eventType == "xcb_generic_event_t" && handleEvent(static_cast<const xcb_generic_event_t *>(message));
}

bool XcbHotKeyService::handleEvent(const xcb_generic_event_t *event)
{
    // The top bit only marks events sent by a client with SendEvent; it is cleared to compare the
    // bare type.
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        // On the application's connection a press may be aimed at one of its windows (the
        // grabs report to their owner's windows, and a window holding the keyboard gets
        // every key): a grabbed combination is the shortcut wherever it arrives.
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        return pressed(press->detail, press->state, press->time);
    }
    case XCB_KEY_RELEASE: {
        const auto *release = reinterpret_cast<const xcb_key_release_event_t *>(event);
        m_lastReleasedKey = release->detail;
        m_lastReleaseTime = release->time;
        return false;
    }
    case XCB_MAPPING_NOTIFY:
        // Remapped pointer buttons leave keys and modifiers as they are.
        if (reinterpret_cast<const xcb_mapping_notify_event_t *>(event)->request != XCB_MAPPING_POINTER)
            regrabAll();
        return false;
    default:
        break;
    }
    // The keyboard extension's new-keyboard (0) and map (1) notices; their kind is the
    // event's second byte.
    if (m_xkbFirstEvent != 0 && (event->response_type & 0x7f) == m_xkbFirstEvent) {
        const quint8 kind = reinterpret_cast<const quint8 *>(event)[1];
        if (kind == 0 || kind == 1)
            regrabAll();
    }
    return false;
}

bool XcbHotKeyService::pressed(quint8 xKeyCode, quint16 state, quint32 time)
{
    // With Num Lock on Mod2, Ctrl+Shift pressed while it is lit arrives as 0x15; removing the lock
    // bits 0x12 leaves 0x05, the value grab() stored.
    const quint16 modifiers = state & modifierStateMask & ~lockMasks();
    for (const Grab &grab : std::as_const(m_grabs)) {
        if (grab.xKeyCode != xKeyCode || grab.xModifiers != modifiers)
            continue;
        if (xKeyCode == m_lastReleasedKey && time == m_lastReleaseTime)
            return true; // key repeat: still the shortcut's key, but no new press
        if (m_handler)
            m_handler(grab.id);
        return true;
    }
    return false;
}
