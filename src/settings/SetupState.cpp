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

QString setupHelpButtonText()
{
    return SetupState::tr("How Pasting Works");
}

SetupTexts setupTexts(bool granted, bool askedOnce, const SessionFacts &session, const QString &islandShortcut)
{
    const QString waylandNote =
        session.wayland ? SetupState::tr(" In this Wayland session, pasting and shortcuts reach apps that run through XWayland.")
                        : QString();
    SetupTexts texts;
    if (granted) {
        texts.title = SetupState::tr("Snipwell can paste for you");
        texts.explanation = SetupState::tr("All set. Pick a clip from the island, or press %1, and it pastes into the app you are in.")
                                .arg(islandShortcut) +
                            waylandNote;
        texts.done = true;
        return texts;
    }
    texts.title = SetupState::tr("Let Snipwell paste for you");
    texts.explanation =
        (session.xDisplay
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
