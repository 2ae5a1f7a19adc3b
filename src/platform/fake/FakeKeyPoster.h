#pragma once

#include "platform/KeyPoster.h"
#include "platform/Permissions.h"

#include <QList>

namespace platform {

// Records the chords posted. Control side: setHeldModifiers() keeps the release wait
// failing; setAllowed() is the permission answer.
class FakeKeyPoster : public KeyPoster, public Permissions {
public:
    void setHeldModifiers(bool held) { m_modifiersHeld = held; }
    void setAllowed(bool allowed) { m_allowed = allowed; }

    const QList<PasteChord> &posted() const { return m_posted; }

    bool waitForModifierRelease(int) override { return !m_modifiersHeld; }

    bool post(PasteChord chord) override
    {
        if (!m_allowed)
            return false;
        m_posted.append(chord);
        return true;
    }

    bool canPostEvents() const override { return m_allowed; }

private:
    bool m_modifiersHeld = false;
    bool m_allowed = true;
    QList<PasteChord> m_posted;
};

} // namespace platform
