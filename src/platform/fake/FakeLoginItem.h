/*
 * Keeps a login item's status in memory, so enabling and reading it back never touch the system,
 * and lets a single change be made to fail.
 */
#pragma once

#include "platform/LoginItem.h"

namespace platform {

// A login item held in memory. Control side: setStatus(), failNextChange().
class FakeLoginItem : public LoginItem {
public:
    void setStatus(Status status) { m_status = status; }
    void failNextChange(const QString &text) { m_failure = text; }

    Status status() const override { return m_status; }

    Result<void> setEnabled(bool enabled) override
    {
        // Taking the text out also disarms the failure: this call leaves the status as it was, and
        // the next one succeeds.
        if (!m_failure.isEmpty())
            return Error{std::exchange(m_failure, QString())};
        m_status = enabled ? Status::enabled : Status::notRegistered;
        return {};
    }

private:
    Status m_status = Status::notRegistered;
    QString m_failure;
};

} // namespace platform
