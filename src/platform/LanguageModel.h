#pragma once

#include "core/Result.h"

#include <QString>

#include <optional>

namespace platform {

// A local language model. Blocking calls: never on the main thread.
class LanguageModel {
public:
    virtual ~LanguageModel() = default;

    // Whether the model can answer now.
    virtual bool isAvailable() = 0;

    // Why the endpoint address cannot be used (an address off this computer, say); none
    // when it can. Any thread.
    virtual std::optional<QString> refusal(const QString &address) const = 0;

    // One answer to one prompt under the given instructions, or the error.
    virtual Result<QString> respond(const QString &instructions, const QString &prompt) = 0;

    // Ends the call in progress (from another thread) with an error, and every later one at
    // once: the app is quitting and must not wait for an answer.
    virtual void abort() = 0;
};

} // namespace platform
