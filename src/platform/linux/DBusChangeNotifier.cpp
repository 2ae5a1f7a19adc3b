#include "DBusChangeNotifier.h"

#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString objectPath = QStringLiteral("/net/brindlecove/snipwell");
const QString interfaceName = QStringLiteral("net.brindlecove.snipwell");
const QString memberName = QStringLiteral("changed");

} // namespace

DBusChangeNotifier::DBusChangeNotifier(QObject *parent) : QObject(parent) {}

void DBusChangeNotifier::postChanged()
{
    if (std::optional<QDBusConnection> bus = SessionBus::connection()) {
        bus->send(QDBusMessage::createSignal(objectPath, interfaceName, memberName));
        // Sending is queued; the MCP server may exit right after. A call that waits for
        // the bus's answer goes out behind the signal, so the signal has left when it returns.
        bus->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    }
}

void DBusChangeNotifier::setChangedHandler(std::function<void()> handler)
{
    const bool first = !m_handler;
    m_handler = std::move(handler);
    if (std::optional<QDBusConnection> bus = SessionBus::connection(); bus && first) {
        bus->connect(QString(), objectPath, interfaceName, memberName, this, SLOT(onChanged()));
        // The subscription goes out without waiting for the bus; one call that does wait
        // makes sure it is in place, so a change announced right after is not missed.
        bus->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    }
}

void DBusChangeNotifier::onChanged()
{
    if (m_handler)
        m_handler();
}
