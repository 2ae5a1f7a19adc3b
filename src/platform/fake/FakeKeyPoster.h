#pragma once

#include "platform/KeyPoster.h"
#include "platform/Permissions.h"

#include <QList>

#include <functional>

namespace platform {

// Records the chords posted. Control side: setKeyHeld() is a key the user has not let go
// yet; setAllowed() is the permission answer; setRefusing() makes every post fail though
// the permission stands (a route that breaks on the way); setOnPost() is what the focused
// window does with a chord (a test's paste target).
class FakeKeyPoster : public KeyPoster, public Permissions {
public:
    void setKeyHeld(bool held) { m_keyHeld = held; }
    void setAllowed(bool allowed) { m_allowed = allowed; }
    void setRefusing(bool refusing) { m_refusing = refusing; }
    void setOnPost(std::function<void()> onPost) { m_onPost = std::move(onPost); }

    const QList<PasteChord> &posted() const { return m_posted; }

    bool nonModifierKeyHeld() const override { return m_keyHeld; }

    bool post(PasteChord chord) override
    {
        if (!m_allowed || m_refusing)
            return false;
        m_posted.append(chord);
        if (m_onPost)
            m_onPost();
        return true;
    }

    bool canPostEvents() const override { return m_allowed; }

private:
    bool m_keyHeld = false;
    bool m_allowed = true;
    bool m_refusing = false;
    QList<PasteChord> m_posted;
    std::function<void()> m_onPost;
};

} // namespace platform
