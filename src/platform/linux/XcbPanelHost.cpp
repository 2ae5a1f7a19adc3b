/*
 * Tells the panel about a compositor, about button presses anywhere on the screen and about the
 * pointer entering or leaving one area. Both kinds of watching share a single raw event selection
 * on the root window, which selectRawEvents() derives from m_onPress and m_hoverArea, so these
 * must be set before it is called. readEvents() passes presses on at once and leaves the pointer
 * position to checkPointer(), which reports changes only. Without XInput2, m_inputOpcode stays 0
 * and watching is off, while the compositor query still works.
 */
#include "XcbPanelHost.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Buttons 4 to 7 are the wheel's: scrolling elsewhere is no click.
constexpr quint32 firstWheelButton = 4;
constexpr quint32 lastWheelButton = 7;

} // namespace

XcbPanelHost::XcbPanelHost()
{
    // Also yields the number of the screen that $DISPLAY names, which picks the root window below
    // and the selection name in hasCompositor().
    m_connection = xcb_connect(nullptr, &m_screen);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < m_screen && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });

    // This data belongs to xcb's own cache and must not be freed, unlike the replies.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    // Raw events came with XInput 2.0; 2.2 reports them during other clients' grabs too.
    Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr),
        &std::free);
    // The opcode doubles as the sign that raw events are available, and readEvents() uses it to
    // recognise them.
    if (version && version->major_version >= 2)
        m_inputOpcode = extension->major_opcode;
}

XcbPanelHost::~XcbPanelHost()
{
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

void XcbPanelHost::showHoverArea(const QRect &area, std::function<void(bool)> onCrossing)
{
    if (m_inputOpcode == 0)
        return;
    m_onCrossing = std::move(onCrossing);
    m_hoverArea = area;
    // Starting from outside means that a pointer already in the area is reported as an entry,
    // while one outside causes no call.
    m_pointerInArea = false;
    selectRawEvents();
    checkPointer(); // the pointer may rest there already
}

void XcbPanelHost::hideHoverArea()
{
    // The callback is dropped without a final call, so a caller that was told of an entry gets no
    // matching exit.
    m_onCrossing = nullptr;
    m_hoverArea = QRect();
    m_pointerInArea = false;
    if (m_inputOpcode != 0)
        selectRawEvents();
}

void XcbPanelHost::checkPointer()
{
    if (m_hoverArea.isEmpty() || !m_onCrossing)
        return;
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr), &std::free);
    if (!pointer)
        return;
    // A held left, middle or right button counts as being outside. Pressing one within the area
    // therefore reports an exit, and releasing it there a new entry.
    const bool buttonHeld = pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3);
    // The area is compared in root window coordinates, so it has to be given in those.
    const bool inside = !buttonHeld && pointer->same_screen &&
                        m_hoverArea.contains(QPoint(pointer->root_x, pointer->root_y));
    if (inside == m_pointerInArea)
        return;
    m_pointerInArea = inside;
    m_onCrossing(inside);
}

bool XcbPanelHost::hasCompositor() const
{
    if (xcb_connection_has_error(m_connection))
        return false;
    // Screen 0 gives _NET_WM_CM_S0. The atom is looked up without creating it: if it does not
    // exist, no client can own that selection.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_screen);
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 1, uint16_t(name.size()), name.constData()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// Returns false when raw events are unavailable. A second call replaces the earlier callback.
bool XcbPanelHost::watchPresses(std::function<void(quint64)> onPress)
{
    if (m_inputOpcode == 0)
        return false;
    m_onPress = std::move(onPress);
    selectRawEvents();
    return true;
}

void XcbPanelHost::stopWatchingPresses()
{
    m_onPress = nullptr;
    if (m_inputOpcode != 0)
        selectRawEvents();
}

void XcbPanelHost::selectRawEvents()
{
    // The selection is rebuilt whole each time, since X replaces the previous mask for this
    // client. Stopping one use thus leaves the other running, and 0 ends both. A hover area needs
    // the button events too, because a press or release changes the result of checkPointer()
    // without any motion.
    uint32_t selected = 0;
    if (m_onPress || !m_hoverArea.isEmpty())
        selected |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    if (!m_hoverArea.isEmpty())
        selected |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    // The request expects the mask bits directly behind their header, and the 1 is their length in
    // 4-byte units.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, selected};
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
    xcb_flush(m_connection);
}

void XcbPanelHost::readEvents()
{
    bool moved = false;
    while (xcb_generic_event_t *raw = xcb_poll_for_event(m_connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            continue;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event.get());
        if (generic->extension != m_inputOpcode)
            continue;
        // Motion and buttons: where the pointer is now, and whether a button is held, is
        // asked once per batch.
        moved = true;
        // The callback is tested for each event, as an earlier one in the same batch may have
        // stopped the watching.
        if (generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS || !m_onPress)
            continue;
        const auto *press = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event.get());
        if (press->detail >= firstWheelButton && press->detail <= lastWheelButton)
            continue;
        // The top-level window under the pointer: a raw event carries no position.
        Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr), &std::free);
        // The window is 0 when the pointer is over the bare root window or the query failed.
        m_onPress(pointer ? pointer->child : 0);
    }
    if (moved)
        checkPointer();
}
