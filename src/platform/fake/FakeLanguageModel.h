#pragma once

#include "platform/LanguageModel.h"

#include <QList>

#include <functional>
#include <mutex>

namespace platform {

// A model whose answers the test writes. Control side: setAvailable(), setResponder();
// prompts() lists what it was asked. Thread-safe, as the real one is called off the main thread.
class FakeLanguageModel : public LanguageModel {
public:
    using Responder = std::function<Result<QString>(const QString &instructions, const QString &prompt)>;

    void setAvailable(bool available)
    {
        std::lock_guard lock(m_mutex);
        m_available = available;
    }
    void setResponder(Responder responder)
    {
        std::lock_guard lock(m_mutex);
        m_responder = std::move(responder);
    }
    QStringList prompts() const
    {
        std::lock_guard lock(m_mutex);
        return m_prompts;
    }

    bool isAvailable() override
    {
        std::lock_guard lock(m_mutex);
        return m_available;
    }

    void abort() override {}

    // Every address is taken but one that names another computer's host "remote".
    std::optional<QString> refusal(const QString &address) const override
    {
        if (address.contains(QStringLiteral("remote")))
            return QStringLiteral("the address is not on this computer");
        return std::nullopt;
    }

    Result<QString> respond(const QString &instructions, const QString &prompt) override
    {
        Responder responder;
        {
            std::lock_guard lock(m_mutex);
            m_prompts.append(prompt);
            responder = m_responder;
        }
        if (!responder)
            return Error{QStringLiteral("no model")};
        return responder(instructions, prompt);
    }

private:
    mutable std::mutex m_mutex;
    bool m_available = true;
    Responder m_responder;
    QStringList m_prompts;
};

} // namespace platform
