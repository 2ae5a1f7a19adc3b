/*
 * Uses ownership of a bus name to decide which process is the running app, and carries requests
 * and verbs from later processes to it. Both claim() and deliver() first ask owner() who holds the
 * name, and go no further when it is something else. The calls they then send arrive in the
 * owner's Open and Command slots, which pass them to the handlers set there. The sending side
 * blocks until an answer or the timeout.
 */
#include "SingleInstance.h"

#include "SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <unistd.h>

namespace {

const QString serviceName = QStringLiteral("net.brindlecove.snipwell");
const QString objectPath = QStringLiteral("/net/brindlecove/snipwell");
// Must equal the "D-Bus Interface" class info in the header, under which Qt exports the slots.
const QString interfaceName = QStringLiteral("net.brindlecove.snipwell.App");
// Applies to each call: Version followed by Open or Command can wait up to 10 seconds together.
constexpr int callTimeoutMs = 5000;
// Long enough for any real request or verb; a longer text from the bus is cut in the log.
constexpr qsizetype logCharacters = 200;

// A timeout or a missing receiver comes back as an ErrorMessage, so callers check the message type
// rather than catch anything.
QDBusMessage call(QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, callTimeoutMs);
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::Owner SingleInstance::owner(QDBusConnection &bus)
{
    // The bus answers with an error when nobody owns the name, which leaves the default kind,
    // none.
    const QDBusReply<uint> uid = bus.interface()->serviceUid(serviceName);
    if (!uid.isValid())
        return {};
    // The process id only serves the description; failing to get it does not change the verdict.
    const QDBusReply<uint> pid = bus.interface()->servicePid(serviceName);
    const QString who = pid.isValid() ? u"process " + QString::number(pid.value()) : u"an unknown process"_qs;
    // Compared before any call is made, so a process of another user is not even asked for its
    // version.
    if (uid.value() != ::getuid())
        return {Owner::Kind::other, who + u" of another user (uid " + QString::number(uid.value()) + u") holds " +
                                        serviceName + u" on the session bus"};
    // The proof is the shape of the answer, exactly one string; its value is not compared, so
    // differing versions still recognise each other.
    const QDBusMessage version = call(bus, u"Version"_qs, {});
    if (version.type() != QDBusMessage::ReplyMessage || version.arguments().size() != 1 ||
        version.arguments().first().typeId() != QMetaType::QString)
        return {Owner::Kind::other, who + u" holds " + serviceName +
                                        u" on the session bus but does not answer as Snipwell (" +
                                        forLog(version.errorMessage()) + u")"};
    return {Owner::Kind::snipwell, {}};
}

SingleInstance::Claim SingleInstance::claim(const QString &request)
{
    std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus) {
        m_error = u"no D-Bus session bus was found (DBUS_SESSION_BUS_ADDRESS is not set or names no running bus)"_qs;
        return Claim::noBus;
    }
    // The object first, so a start racing this one can already reach it once the name is ours.
    bus->registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    // DontQueueService makes a losing start fail at once instead of inheriting the name later;
    // DontAllowReplacement keeps a later start from taking it over.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus->interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::owned;
    // The name belongs to another process, so this one must stop offering the object before it
    // acts as a mere caller.
    bus->unregisterObject(objectPath);

    const Owner holder = owner(*bus);
    if (holder.kind == Owner::Kind::other) {
        m_error = holder.description;
        return Claim::notSnipwell;
    }
    const QDBusMessage answer = call(*bus, u"Open"_qs, {request});
    if (answer.type() == QDBusMessage::ErrorMessage) {
        m_error = answer.errorMessage();
        return Claim::failed;
    }
    return Claim::running;
}

SingleInstance::Delivery SingleInstance::deliver(const QString &verb, const QStringList &arguments)
{
    std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus)
        return {Delivery::Status::absent,
                u"no D-Bus session bus was found, so the running Snipwell cannot be reached"_qs};
    const Owner holder = owner(*bus);
    if (holder.kind == Owner::Kind::none)
        return {Delivery::Status::absent, u"Snipwell is not running; start it first"_qs};
    if (holder.kind == Owner::Kind::other)
        return {Delivery::Status::absent, u"Snipwell is not running: " + holder.description};
    const QDBusMessage answer = call(*bus, u"Command"_qs, {verb, arguments});
    if (answer.type() == QDBusMessage::ErrorMessage)
        return {Delivery::Status::refused, u"the running Snipwell did not answer: " + answer.errorMessage()};
    // An empty string means done. A reply without arguments also reads as empty, since value(0)
    // then yields an invalid variant.
    const QString refusal = answer.arguments().value(0).toString();
    if (!refusal.isEmpty())
        return {Delivery::Status::refused, refusal};
    return {};
}

QString SingleInstance::forLog(const QString &text)
{
    QString shown;
    // Cut before escaping, so the limit counts characters of the input; the result can be longer,
    // as one control character may become six.
    const QString cut = text.left(logCharacters);
    for (const QChar c : cut) {
        if (c == u'\n')
            shown += u"\\n"_qs;
        else if (c == u'\r')
            shown += u"\\r"_qs;
        else if (c == u'\\')
            shown += u"\\\\"_qs;
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            shown += u"\\u" + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            shown += c;
    }
    // A text of 250 characters shows its first 200, then "… (250 characters)".
    if (text.size() > cut.size())
        shown += u"… (" + QString::number(text.size()) + u" characters)";
    return shown;
}

void SingleInstance::Open(const QString &request)
{
    if (m_handler)
        m_handler(request);
}

// The returned text is the refusal deliver() reports, so a missing handler must answer with words:
// an empty string would count as done.
QString SingleInstance::Command(const QString &verb, const QStringList &arguments)
{
    return m_commandHandler ? m_commandHandler(verb, arguments) : u"this Snipwell takes no commands yet"_qs;
}

QString SingleInstance::Version()
{
    return QStringLiteral(SNIPWELL_VERSION);
}
