#pragma once

#include "platform/ClipboardManager.h"

namespace platform {

// Control side: handOver() is a quitting program handing its clipboard over (answers
// whether it was taken); ownerGone() is the clipboard's owner vanishing.
class FakeClipboardManager : public ClipboardManager {
public:
    bool handOver(const QMap<QString, QByteArray> &formats) { return m_handOver && m_handOver(formats); }

    void ownerGone()
    {
        if (m_ownerGone)
            m_ownerGone();
    }

    bool started() const { return m_started; }

    void setHandOverHandler(std::function<bool(const QMap<QString, QByteArray> &)> handler) override
    {
        m_handOver = std::move(handler);
    }
    void setOwnerGoneHandler(std::function<void()> handler) override { m_ownerGone = std::move(handler); }
    Result<void> start() override
    {
        m_started = true;
        return {};
    }

private:
    std::function<bool(const QMap<QString, QByteArray> &)> m_handOver;
    std::function<void()> m_ownerGone;
    bool m_started = false;
};

} // namespace platform
