/*
 * Keeps the updater's state in plain members: the setters change it, the overrides read it back,
 * and a requested check is only counted.
 */
#pragma once

#include "platform/Updater.h"

namespace platform {

// An updater held in memory. Control side: setCanCheck(), setLastCheck(); checks() counts
// the user-requested checks.
class FakeUpdater : public Updater {
public:
    void setCanCheck(bool can) { m_canCheck = can; }
    void setLastCheck(std::optional<QDateTime> when) { m_lastCheck = std::move(when); }
    int checks() const { return m_checks; }

    bool automaticallyChecks() const override { return m_automatic; }
    void setAutomaticallyChecks(bool on) override { m_automatic = on; }
    bool canCheckForUpdates() const override { return m_canCheck; }
    std::optional<QDateTime> lastCheck() const override { return m_lastCheck; }
    // Counts even while m_canCheck is false, and leaves m_lastCheck alone; that date changes only
    // through setLastCheck().
    void checkForUpdates() override { ++m_checks; }

private:
    bool m_automatic = false;
    bool m_canCheck = true;
    std::optional<QDateTime> m_lastCheck;
    int m_checks = 0;
};

} // namespace platform
