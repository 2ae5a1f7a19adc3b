#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Sets an environment variable for the scope of the guard and restores it after.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char *name, const std::optional<QByteArray> &value);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_previous;
};

// The private home folder the test main set up for this test binary (HOME and XDG folders
// point inside it).
QString testHome();

// Runs the Qt event loop until the condition holds or timeoutMs passes. Returns the condition.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
