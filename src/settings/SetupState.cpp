/*
 * Holds the two flags behind the paste window and turns them, with the facts of the session, into
 * finished texts and button choices. A setter that changes a flag emits changed(), and a listener
 * can then build the texts anew from the flags, a fresh SessionFacts and the shortcut's name.
 * setupTexts does not read the environment itself: what it knows of the session comes in through
 * its arguments.
 */
#include "SetupState.h"

#include "platform/DesktopRoutes.h"
#include "platform/Services.h"

void SetupState::setGranted(bool granted)
{
    // An unchanged value emits nothing, so listeners redraw only on a real change.
    if (granted == m_granted)
        return;
    // Stored before the signal, because a directly connected listener reads the new value through
    // granted().
    m_granted = granted;
    emit changed();
}

void SetupState::setAskedOnce(bool asked)
{
    if (asked == m_askedOnce)
        return;
    m_askedOnce = asked;
    emit changed();
}

namespace {

using Duty = platform::DesktopRoutes::Duty;

// What the user misses when a duty has no native route; paste is the window's own subject.
QString unavailableText(Duty duty)
{
    switch (duty) {
    case Duty::capture:
        return SetupState::tr("This desktop lets no app watch the clipboard: copies are saved only while a Snipwell window is in "
               "front.");
    case Duty::panel:
        return SetupState::tr("The island opens as an ordinary window.");
    case Duty::sourceApp:
        return SetupState::tr("Snipwell cannot tell which app a copy came from, so ignored apps and per-app paste keys do not "
               "apply.");
    case Duty::shortcuts:
        return SetupState::tr("Shortcuts: bind Snipwell's commands in your desktop's keyboard settings; Settings > General shows "
               "how.");
    case Duty::paste:
        break;
    }
    // Reached for paste: the empty text makes current() leave that duty out of the list.
    return {};
}

} // namespace

SessionFacts SessionFacts::current()
{
    SessionFacts facts;
    facts.xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    // Either sign is enough: with WAYLAND_DISPLAY unset and XDG_SESSION_TYPE=Wayland this is still
    // true, as letter case does not count.
    facts.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                    qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
    // Without routes, waylandClient stays false and unavailable stays empty, as the struct's
    // defaults have it.
    if (const platform::DesktopRoutes *routes = platform::services().routes) {
        facts.waylandClient = routes->wayland;
        for (const platform::DesktopRoutes::Choice &choice : routes->choices) {
            const QString text = choice.route == platform::DesktopRoutes::Route::native ? QString()
                                                                                        : unavailableText(choice.duty);
            if (!text.isEmpty())
                facts.unavailable.append(text);
        }
    }
    return facts;
}

QString setupHelpButtonText()
{
    return SetupState::tr("How Pasting Works");
}

SetupTexts setupTexts(bool granted, bool askedOnce, const SessionFacts &session, const QString &islandShortcut)
{
    QString waylandNote;
    if (session.wayland && !session.waylandClient)
        waylandNote = SetupState::tr(" In this Wayland session, pasting and shortcuts reach apps that run through XWayland.");
    // Each sentence brings its own leading space, since the note is joined straight onto the
    // explanation; with nothing to say it stays empty and leaves no gap.
    for (const QString &text : session.unavailable)
        waylandNote += u' ' + text;
    SetupTexts texts;
    // Once granted, askedOnce plays no part: fallback and restartNote stay empty, later and
    // restart stay false.
    if (granted) {
        texts.title = SetupState::tr("Snipwell can paste for you");
        // The shortcut is filled in before the note is joined on, so a percent sign in the note
        // cannot be taken for a place marker.
        texts.explanation = SetupState::tr("All set. Pick a clip from the island, or press %1, and it pastes into the app you are in.")
                                .arg(islandShortcut) +
                            waylandNote;
        texts.done = true;
        return texts;
    }
    texts.title = SetupState::tr("Let Snipwell paste for you");
    // waylandClient is tested first because xDisplay can be true along with it: a native Wayland
    // client in a session that also sets DISPLAY gets the virtual keyboard text, not the XTEST
    // one.
    texts.explanation =
        (session.waylandClient
             ? SetupState::tr("Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V "
               "for you through a virtual keyboard, and this desktop offers apps none.")
         : session.xDisplay
             ? SetupState::tr("Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V "
               "for you through the XTEST extension of the X display, and this display does not offer it.")
             : SetupState::tr("Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V "
               "for you on an X display, and there is none: it needs an X11 session, or a Wayland session with "
               "XWayland.")) +
        waylandNote;
    texts.fallback = SetupState::tr("Without it, picking a clip copies it and you press Ctrl+V yourself.");
    if (askedOnce)
        texts.restartNote = SetupState::tr("Changed your session or display and this window has not noticed? Restart Snipwell.");
    texts.later = true;
    texts.restart = askedOnce;
    return texts;
}
