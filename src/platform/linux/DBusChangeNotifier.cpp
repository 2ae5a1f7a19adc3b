#include "DBusChangeNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>

namespace {

const QString objectPath = QStringLiteral("/net/brindlecove/snipwell");
const QString interfaceName = QStringLiteral("net.brindlecove.snipwell");
const QString memberName = QStringLiteral("changed");

// The session bus, connected only when its address is known: asking libdbus to find one
// on its own may start a new bus through X11 autolaunch, or hang.
std::optional<QDBusConnection> sessionBus()
{
    static const std::optional<QDBusConnection> bus = []() -> std::optional<QDBusConnection> {
        QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (address.isEmpty()) {
            const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/bus";
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo(runtimeBus).exists())
                return std::nullopt;
            address = u"unix:path=" + runtimeBus;
        }
        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("snipwell-session"));
        if (!connection.isConnected())
            return std::nullopt;
        return connection;
    }();
    return bus;
}

} // namespace

DBusChangeNotifier::DBusChangeNotifier(QObject *parent) : QObject(parent) {}

void DBusChangeNotifier::postChanged()
{
    if (std::optional<QDBusConnection> bus = sessionBus())
        bus->send(QDBusMessage::createSignal(objectPath, interfaceName, memberName));
}

void DBusChangeNotifier::setChangedHandler(std::function<void()> handler)
{
    const bool first = !m_handler;
    m_handler = std::move(handler);
    if (std::optional<QDBusConnection> bus = sessionBus(); bus && first)
        bus->connect(QString(), objectPath, interfaceName, memberName, this, SLOT(onChanged()));
}

void DBusChangeNotifier::onChanged()
{
    if (m_handler)
        m_handler();
}
