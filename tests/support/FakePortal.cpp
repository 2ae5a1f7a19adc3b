/*
 * Runs a dbus-daemon of its own and opens two named connections to it: one carries the portal's
 * object and service name, the other is handed out as the client bus. Calls on the portal's path
 * or below it reach Object::handleMessage, which records them and answers shortcut calls with a
 * request path, then usually with a Response signal on that path. A granted CreateSession leaves
 * its session path in the Object, where activate reads it, so the grant has to come before an
 * activation.
 */
#include "FakePortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// QtDBus keeps connections under these names, so the methods below look them up again instead of
// storing them.
const QString portalConnection = QStringLiteral("fake-portal");
const QString clientConnection = QStringLiteral("fake-portal-client");

// The ids in an a(sa{sv}) shortcut list, however it arrived.
QStringList shortcutIds(const QVariant &list)
{
    QStringList ids;
    if (!list.canConvert<QDBusArgument>())
        return ids;
    const QDBusArgument argument = list.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString id;
        QVariantMap properties;
        argument.beginStructure();
        // The properties are not used, but must be read to get past them to the end of the
        // structure.
        argument >> id >> properties;
        argument.endStructure();
        ids.append(id);
    }
    argument.endArray();
    return ids;
}

// "/…/request/1_42/token" for the caller ":1.42".
QString objectPath(const QString &kind, const QString &sender, const QString &token)
{
    // Drops the leading colon; dots are not allowed in object paths, hence the underscores.
    QString name = sender.mid(1);
    name.replace(u'.', u'_');
    return portalPath + u'/' + kind + u'/' + name + u'/' + token;
}

} // namespace

// A virtual object sees raw messages, so it can serve request and session paths that were never
// registered one by one. Its fields are public for FakePortal to read.
class FakePortal::Object : public QDBusVirtualObject {
public:
    Object(Answer answer, int delayMs) : m_answer(answer), m_delayMs(delayMs) {}

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString method = message.member();
        // Checked before the interface, because Close belongs to the portal's session and request
        // interfaces and not to GlobalShortcuts.
        if (method == u"Close") {
            m_calls.append({method, {}});
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() != shortcutsInterface)
            return false;
        // The options come last in both CreateSession and BindShortcuts. constLast needs at least
        // one argument.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        const QString request = objectPath(u"request"_qs, message.service(), options.value(u"handle_token"_qs).toString());
        // The method reply goes out at once in every mode; being late, refusing or staying silent
        // concerns only the Response signal.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        if (method == u"CreateSession") {
            m_calls.append({method, shortcutIds(options.value(u"shortcuts"_qs))});
            const QString session =
                objectPath(u"session"_qs, message.service(), options.value(u"session_handle_token"_qs).toString());
            // The call is recorded by now, so a test can still see it although no Response
            // follows.
            if (m_answer == Answer::never)
                return true;
            const bool grant = m_answer == Answer::grant;
            // Only the first session is late: the later ones are the rebinding of a granted one.
            const int delay = std::exchange(m_delayMs, 0);
            // The session counts as granted only when the timer fires, so activate called earlier
            // would not carry this path. A refusal leaves the previous session in place.
            QTimer::singleShot(delay, this, [this, connection, request, session, grant] {
                if (grant)
                    m_session = session;
                // In the portal's Response signal 0 means success and 2 that the request ended
                // some other way.
                respond(connection, request, grant ? 0 : 2, grant ? QVariantMap{{u"session_handle"_qs, session}}
                                                                  : QVariantMap{});
            });
        } else if (method == u"BindShortcuts") {
            // The shortcuts are the second argument, after the session; value(1) yields an empty
            // list if it is absent.
            m_calls.append({method, shortcutIds(message.arguments().value(1))});
            QTimer::singleShot(0, this, [this, connection, request] { respond(connection, request, 0, {}); });
        } else {
            // Other methods of the interface are recorded by name and get the request path, but no
            // Response.
            m_calls.append({method, {}});
        }
        return true;
    }

    void respond(const QDBusConnection &connection, const QString &request, uint response, const QVariantMap &results)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(request, u"org.freedesktop.portal.Request"_qs, u"Response"_qs);
        signal.setArguments({response, results});
        connection.send(signal);
    }

    Answer m_answer;
    int m_delayMs;
    QString m_session;
    QList<FakePortal::Call> m_calls;
};

FakePortal::FakePortal(Answer answer, int delayMs) : m_object(std::make_unique<Object>(answer, delayMs))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Gives the daemon a runtime directory of its own, apart from the user's.
    environment.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime.path());
    m_bus.setProcessEnvironment(environment);
    m_bus.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
    // The daemon prints its address on stdout once it is up, so the first output also means it can
    // be connected to. The wait is at most 10 seconds.
    if (!m_bus.waitForReadyRead(10000)) {
        m_why = u"dbus-daemon did not start"_qs;
        return;
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QDBusConnection portal = QDBusConnection::connectToBus(m_address, portalConnection);
    // SubPath brings calls below the portal's path here too, such as Close on a session. The
    // object is registered before the name is taken, so whoever sees the name finds it in place.
    if (!portal.registerVirtualObject(portalPath, m_object.get(), QDBusConnection::SubPath)
        || !portal.registerService(portalService)) {
        m_why = u"the fake portal could not take its name: "_qs + portal.lastError().message();
        return;
    }
    // A second connection gives the client its own unique name on the bus, from which the request
    // and session paths are built.
    QDBusConnection::connectToBus(m_address, clientConnection);
}

FakePortal::~FakePortal()
{
    // Both connections go before the daemon stops, and before m_object is destroyed with the
    // members.
    QDBusConnection::disconnectFromBus(clientConnection);
    QDBusConnection::disconnectFromBus(portalConnection);
    m_bus.terminate();
    m_bus.waitForFinished(5000);
}

QDBusConnection FakePortal::clientBus() const
{
    return QDBusConnection(clientConnection);
}

QList<FakePortal::Call> FakePortal::calls() const
{
    return m_object->m_calls;
}

void FakePortal::activate(const QString &shortcutId)
{
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, shortcutsInterface, u"Activated"_qs);
    // Session path, shortcut id, timestamp and options, in the order the Activated signal has
    // them; the timestamp is a plain 0.
    signal.setArguments({QVariant::fromValue(QDBusObjectPath(m_object->m_session)), shortcutId, qulonglong(0),
                         QVariantMap{}});
    QDBusConnection(portalConnection).send(signal);
}
