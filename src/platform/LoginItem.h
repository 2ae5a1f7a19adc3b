#pragma once

#include "core/Result.h"

namespace platform {

// Starting the app when the user logs in.
class LoginItem {
public:
    enum class Status { enabled, notRegistered, requiresApproval, notFound };

    virtual ~LoginItem() = default;

    virtual Status status() const = 0;
    virtual Result<void> setEnabled(bool enabled) = 0;
};

} // namespace platform
