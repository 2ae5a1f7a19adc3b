#pragma once

#include <QDateTime>

#include <optional>

namespace platform {

// Software update checks.
class Updater {
public:
    virtual ~Updater() = default;

    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;

    // Whether a user-requested check can start now.
    virtual bool canCheckForUpdates() const = 0;

    // When the last check ran; none before the first one.
    virtual std::optional<QDateTime> lastCheck() const = 0;

    // Starts a check the user asked for; its dialogs are the updater's own.
    virtual void checkForUpdates() = 0;
};

} // namespace platform
