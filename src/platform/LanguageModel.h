#pragma once

#include "core/Result.h"

#include <QString>

namespace platform {

// A local language model. Blocking calls: never on the main thread.
class LanguageModel {
public:
    virtual ~LanguageModel() = default;

    // Whether the model can answer now.
    virtual bool isAvailable() = 0;

    // One answer to one prompt under the given instructions, or the error.
    virtual Result<QString> respond(const QString &instructions, const QString &prompt) = 0;
};

} // namespace platform
