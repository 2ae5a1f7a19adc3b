#pragma once

#include <QList>
#include <QString>

namespace platform {

// How this session does each desktop duty, chosen once at start-up from what the display
// server offers. The setup window, Help and the log read it; nothing here talks to a server.
struct DesktopRoutes {
    enum class Duty { capture, paste, panel, sourceApp, shortcuts };
    enum class Route {
        native,   // the session's own display server does it
        xwayland, // done through the X server a Wayland session runs beside it
        none,     // not done at all here
    };

    struct Choice {
        Duty duty;
        Route route;
        QString line; // the log line that tells the user what was chosen and why
    };

    bool wayland = false; // a Wayland client (else an X11 one)
    QList<Choice> choices;

    // The choice made for a duty; none when nothing was decided for it (an X11 session).
    const Choice *choice(Duty duty) const
    {
        for (const Choice &made : choices) {
            if (made.duty == duty)
                return &made;
        }
        return nullptr;
    }

    // Whether the duty is done natively; a duty nobody chose a route for is X11's own.
    bool isNative(Duty duty) const
    {
        const Choice *made = choice(duty);
        return !made || made->route == Route::native;
    }
};

} // namespace platform
