#pragma once

#include "platform/ClipboardHandOff.h"

#include <QList>

namespace platform {

// Records what was handed off. Control side: failWith() makes every hand-off fail.
class FakeClipboardHandOff : public ClipboardHandOff {
public:
    void failWith(const QString &text) { m_failure = text; }
    const QList<ClipboardContent> &handedOff() const { return m_handedOff; }

    Result<void> handOff(const ClipboardContent &content) override
    {
        if (!m_failure.isEmpty())
            return Error{m_failure};
        m_handedOff.append(content);
        return {};
    }

private:
    QString m_failure;
    QList<ClipboardContent> m_handedOff;
};

} // namespace platform
