#include "SetupState.h"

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

SessionFacts SessionFacts::current()
{
    return {
        .xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY"),
        .wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                   qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0,
    };
}

SetupTexts setupTexts(bool granted, bool askedOnce, const SessionFacts &session, const QString &islandShortcut)
{
    const QString waylandNote =
        session.wayland ? u" In this Wayland session, pasting and shortcuts reach apps that run through XWayland."_qs
                        : QString();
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
        (session.xDisplay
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
