#include "SingleInstance.h"

#include "SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString serviceName = QStringLiteral("net.brindlecove.snipwell");
const QString objectPath = QStringLiteral("/net/brindlecove/snipwell");
const QString interfaceName = QStringLiteral("net.brindlecove.snipwell.App");
constexpr int callTimeoutMs = 5000;

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::Claim SingleInstance::claim(const QString &request)
{
    std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus) {
        m_error = u"no D-Bus session bus was found (DBUS_SESSION_BUS_ADDRESS is not set or names no running bus)"_qs;
        return Claim::noBus;
    }
    // The object first, so a start racing this one can already reach it once the name is ours.
    bus->registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus->interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::owned;
    bus->unregisterObject(objectPath);

    const QDBusMessage answer = bus->call(
        QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, u"Open"_qs) << request, QDBus::Block,
        callTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        m_error = answer.errorMessage();
        return Claim::failed;
    }
    return Claim::running;
}

void SingleInstance::Open(const QString &request)
{
    if (m_handler)
        m_handler(request);
}
