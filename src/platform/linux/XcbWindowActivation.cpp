/*
 * Asks the window manager to activate a given window. The constructor prepares a connection, two
 * atoms and a tiny unmapped window; activate() then obtains the current server time through that
 * window and sends it in a client message to the root window. The time query blocks the calling
 * thread until the server answers or the connection fails.
 */
#include "XcbWindowActivation.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

} // namespace

XcbWindowActivation::XcbWindowActivation()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    // Stays 0 when connecting failed, which activate() takes as its sign to refuse.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_activeAtom = atom("_NET_ACTIVE_WINDOW");
    m_clockAtom = atom("_SNIPWELL_CLOCK");
    m_clock = xcb_generate_id(m_connection);
    // Without this event mask the server would not announce the property change, and serverTime()
    // would wait in vain.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clock, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_flush(m_connection);
}

XcbWindowActivation::~XcbWindowActivation()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

uint32_t XcbWindowActivation::atom(const char *name) const
{
    // Unlike a pure lookup, this creates the atom if it does not exist yet.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

uint32_t XcbWindowActivation::serverTime()
{
    // Appending zero bytes leaves the property's content as it is but still triggers the
    // notification.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clock, m_clockAtom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection);
    // This connection selects nothing else, so the next event is the answer; an error
    // instead (the window is gone) must not leave us waiting for one.
    while (xcb_generic_event_t *raw = xcb_wait_for_event(m_connection)) {
        const Event event(raw, &std::free);
        const uint8_t type = event->response_type & 0x7f;
        if (type == 0)
            break;
        if (type == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
    }
    // Reached after an error or a lost connection; this value is 0, so the request then carries no
    // real timestamp.
    return XCB_CURRENT_TIME;
}

bool XcbWindowActivation::activate(quint64 window)
{
    if (!m_root || !window)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // X window ids have 32 bits; the wider type comes from the interface.
    message.window = uint32_t(window);
    message.type = m_activeAtom;
    message.data.data32[0] = 1; // an application's own request
    message.data.data32[1] = serverTime();
    message.data.data32[2] = 0; // none of our windows is active yet
    // The message names the target window but goes to the root, where these two masks deliver it
    // to the window manager.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // True means only that the request was written out, not that the window manager granted it.
    return xcb_flush(m_connection) > 0;
}
