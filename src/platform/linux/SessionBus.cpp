/*
 * Finds the session bus from the environment alone and keeps one connection to it for the whole
 * process.
 */
#include "SessionBus.h"

#include <QFileInfo>

namespace SessionBus {

std::optional<QString> address()
{
    const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!given.isEmpty())
        return given;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR=/run/user/1000 this gives "unix:path=/run/user/1000/bus".
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"))
        return u"unix:path=" + runtime + u"/bus";
    return std::nullopt;
}

void preventAutolaunch()
{
    // "disabled:" names no transport libdbus knows, so connecting fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address().value_or(QStringLiteral("disabled:")).toUtf8());
}

std::optional<QDBusConnection> connection()
{
    // The lambda runs on the first call only, and its failure is kept too: a bus that appears
    // later is not picked up. After preventAutolaunch() found nothing, address() returns
    // "disabled:" and the connection attempt ends here as none.
    static const std::optional<QDBusConnection> bus = []() -> std::optional<QDBusConnection> {
        const std::optional<QString> known = address();
        if (!known)
            return std::nullopt;
        QDBusConnection connected = QDBusConnection::connectToBus(*known, QStringLiteral("snipwell-session"));
        if (!connected.isConnected())
            return std::nullopt;
        return connected;
    }();
    return bus;
}

} // namespace SessionBus
