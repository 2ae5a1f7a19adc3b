#include "DBusChangeNotifier.h"

#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

const QString objectPath = QStringLiteral("/net/brindlecove/snipwell");
const QString interfaceName = QStringLiteral("net.brindlecove.snipwell");
const QString memberName = QStringLiteral("changed");

// The session bus, connected only when its address is known (never autolaunched).
std::optional<QDBusConnection> sessionBus()
{
    static const std::optional<QDBusConnection> bus = []() -> std::optional<QDBusConnection> {
        const std::optional<QString> address = SessionBus::address();
        if (!address)
            return std::nullopt;
        QDBusConnection connection = QDBusConnection::connectToBus(*address, QStringLiteral("snipwell-session"));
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
