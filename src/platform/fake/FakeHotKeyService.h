#pragma once

#include "platform/HotKeyService.h"

#include <QMap>
#include <QSet>

namespace platform {

// Grabs held in memory. A combination already grabbed is refused. Control side: refuse()
// makes a combination's grab fail as if another client held it; press() delivers a press
// of a grabbed combination.
class FakeHotKeyService : public HotKeyService {
public:
    struct Grab {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        int id = 0;
        bool operator==(const Grab &) const = default;
    };

    // The status a refused grab reports (X's BadAccess error code).
    static constexpr int refusedStatus = 10;

    void refuse(quint32 keyCode, quint32 modifiers) { m_refused.insert({keyCode, modifiers}); }

    // Presses a combination: its id goes to the handler when it is grabbed. False otherwise.
    bool press(quint32 keyCode, quint32 modifiers)
    {
        for (const Grab &grab : std::as_const(m_grabs)) {
            if (grab.keyCode == keyCode && grab.modifiers == modifiers) {
                if (m_handler)
                    m_handler(grab.id);
                return true;
            }
        }
        return false;
    }

    QList<Grab> grabs() const { return m_grabs.values(); }

    int registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle) override
    {
        if (m_refused.contains({keyCode, modifiers}))
            return refusedStatus;
        for (const Grab &grab : std::as_const(m_grabs)) {
            if (grab.keyCode == keyCode && grab.modifiers == modifiers)
                return refusedStatus; // one grab per combination, as on X
        }
        handle = ++m_lastHandle;
        m_grabs.insert(handle, {keyCode, modifiers, id});
        return 0;
    }

    void unregisterHotKey(Handle handle) override { m_grabs.remove(handle); }

    void setPressHandler(PressHandler handler) override { m_handler = std::move(handler); }

private:
    QMap<Handle, Grab> m_grabs;
    QSet<std::pair<quint32, quint32>> m_refused;
    Handle m_lastHandle = 0;
    PressHandler m_handler;
};

} // namespace platform
