#pragma once

#include "platform/WindowActivation.h"

#include <QList>

namespace platform {

// Records the windows the code asked to activate: activated().
class FakeWindowActivation : public WindowActivation {
public:
    const QList<quint64> &activated() const { return m_activated; }

    bool activate(quint64 window) override
    {
        m_activated.append(window);
        return true;
    }

private:
    QList<quint64> m_activated;
};

} // namespace platform
