#pragma once

#include "platform/ClipboardReader.h"

#include <QMap>
#include <QMutex>

#include <atomic>

namespace platform {

// The text selected with the mouse in another program, as its reader sees it. Control side:
// select() is what the owner offers (MIME type → bytes), setOwnerApp() the app it says it
// is, setButtonHeld() a mouse button still down; buttonChecks() counts the looks at the
// buttons, reads() the contents fetched. The
// reader side may be used from a worker thread.
class FakeSelection : public ClipboardReader {
public:
    void select(const QMap<QString, QByteArray> &content)
    {
        QMutexLocker lock(&m_mutex);
        m_content = content;
    }

    void setOwnerApp(const std::optional<RunningApp> &app)
    {
        QMutexLocker lock(&m_mutex);
        m_ownerApp = app;
    }

    void setButtonHeld(bool held) { m_buttonHeld = held; }
    int reads() const { return m_reads; }
    int buttonChecks() const { return m_buttonChecks; }

    Result<QStringList> types() override
    {
        QMutexLocker lock(&m_mutex);
        if (m_content.isEmpty())
            return Error{QStringLiteral("nobody owns the selection"), notOffered};
        return m_content.keys();
    }

    Result<QByteArray> data(const QString &mimeType, qsizetype maxBytes) override
    {
        QMutexLocker lock(&m_mutex);
        ++m_reads;
        const auto it = m_content.constFind(mimeType);
        if (it == m_content.cend())
            return Error{QStringLiteral("not offered"), notOffered};
        if (it->size() > maxBytes)
            return Error{QStringLiteral("larger than allowed"), tooLarge};
        return *it;
    }

    std::optional<RunningApp> ownerApp() override
    {
        QMutexLocker lock(&m_mutex);
        return m_ownerApp;
    }

    bool buttonHeld() override
    {
        ++m_buttonChecks;
        return m_buttonHeld;
    }

private:
    mutable QMutex m_mutex;
    QMap<QString, QByteArray> m_content;
    std::optional<RunningApp> m_ownerApp;
    std::atomic<bool> m_buttonHeld = false;
    std::atomic<int> m_reads = 0;
    std::atomic<int> m_buttonChecks = 0;
};

} // namespace platform
