// A clipboard owner that misbehaves, for the tests of reading the clipboard:
//   mute    owns the CLIPBOARD selection and answers no request at all
//   silent  answers what it offers (TARGETS, UTF8_STRING) but never sends the text
//   drip    answers the text with an INCR transfer and sends 16 bytes every half second
// Prints "owner" once it owns the selection, then serves until killed.
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void notify(xcb_connection_t *connection, const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "mute" && mode != "silent" && mode != "drip") {
        std::fprintf(stderr, "usage: hostile_clipboard_owner mute|silent|drip\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = intern(connection, "CLIPBOARD");
    const xcb_atom_t targets = intern(connection, "TARGETS");
    const xcb_atom_t utf8 = intern(connection, "UTF8_STRING");
    const xcb_atom_t incr = intern(connection, "INCR");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    if (!owner || owner->owner != window)
        return 1;
    std::free(owner);
    std::printf("owner\n");
    std::fflush(stdout);

    // The transfer being dripped: where it goes, once the requestor asked for the next chunk.
    xcb_window_t dripTo = XCB_NONE;
    xcb_atom_t dripProperty = XCB_NONE;
    auto nextDrip = std::chrono::steady_clock::now();
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        ::poll(&socket, 1, 100);
        if (dripTo != XCB_NONE && std::chrono::steady_clock::now() >= nextDrip) {
            const char chunk[] = "drip drip drip. ";
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, dripTo, dripProperty, utf8, 8, sizeof chunk - 1, chunk);
            xcb_flush(connection);
            nextDrip = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST && mode != "mute") {
                const auto &request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
                if (request.target == targets) {
                    const xcb_atom_t offered[] = {targets, utf8};
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                        XCB_ATOM_ATOM, 32, 2, offered);
                    notify(connection, request, request.property);
                } else if (request.target == utf8 && mode == "drip") {
                    // Announce a transfer in chunks, then send them slowly as each is taken.
                    const std::uint32_t size = 1024;
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incr,
                                        32, 1, &size);
                    notify(connection, request, request.property);
                    dripTo = request.requestor;
                    dripProperty = request.property;
                    nextDrip = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                }
                // silent: the text is offered and never sent.
            } else if ((event->response_type & 0x7f) == XCB_SELECTION_CLEAR) {
                std::free(event);
                return 0;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            return 1;
    }
}
