#include "SetupState.h"

#include "platform/DesktopRoutes.h"
#include "platform/Services.h"

void SetupState::setGranted(bool granted)
{
    if (granted == m_granted)
        return;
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
        return u"This desktop lets no app watch the clipboard: copies are saved only while a Snipwell window is in "
               "front."_qs;
    case Duty::panel:
        return u"The island opens as an ordinary window."_qs;
    case Duty::sourceApp:
        return u"Snipwell cannot tell which app a copy came from, so ignored apps and per-app paste keys do not "
               "apply."_qs;
    case Duty::shortcuts:
        return u"Shortcuts: bind Snipwell's commands in your desktop's keyboard settings; Settings > General shows "
               "how."_qs;
    case Duty::paste:
        break;
    }
    return {};
}

} // namespace

SessionFacts SessionFacts::current()
{
    SessionFacts facts;
    facts.xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    facts.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                    qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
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

SetupTexts setupTexts(bool granted, bool askedOnce, const SessionFacts &session, const QString &islandShortcut)
{
    QString waylandNote;
    if (session.wayland && !session.waylandClient)
        waylandNote = u" In this Wayland session, pasting and shortcuts reach apps that run through XWayland."_qs;
    for (const QString &text : session.unavailable)
        waylandNote += u' ' + text;
    SetupTexts texts;
    if (granted) {
        texts.title = u"Snipwell can paste for you"_qs;
        texts.explanation = u"All set. Pick a clip from the island, or press " + islandShortcut +
                            u", and it pastes into the app you are in." + waylandNote;
        texts.done = true;
        return texts;
    }
    texts.title = u"Let Snipwell paste for you"_qs;
    texts.explanation =
        (session.waylandClient
             ? u"Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V "
               "for you through a virtual keyboard, and this desktop offers apps none."_qs
         : session.xDisplay
             ? u"Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V "
               "for you through the XTEST extension of the X display, and this display does not offer it."_qs
             : u"Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V "
               "for you on an X display, and there is none: it needs an X11 session, or a Wayland session with "
               "XWayland."_qs) +
        waylandNote;
    texts.fallback = u"Without it, picking a clip copies it and you press Ctrl+V yourself."_qs;
    if (askedOnce)
        texts.restartNote = u"Changed your session or display and this window has not noticed? Restart Snipwell."_qs;
    texts.later = true;
    texts.restart = askedOnce;
    return texts;
}
