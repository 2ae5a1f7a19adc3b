/*
 * Gets global shortcuts from the desktop's portal over D-Bus. probe() asks for a session and
 * decide() settles the state; from then on a change to m_keys starts a timer that leads to
 * rebind(), which closes the session, creates another and binds the whole set again. Portal calls
 * with a later answer go through request(), which keeps one pending path and handler at a time,
 * and presses come in at onActivated(). Everything after the first call happens in callbacks, so
 * an event loop must run.
 */
#include "PortalHotKeyService.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
constexpr int callTimeoutMs = 5000;

// One entry of the portal's a(sa{sv}) shortcut list.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The order of the fields is the wire format (sa{sv}); the reading operator below must keep to it.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

// The work sits in the initialiser of a static, so it runs once per process however many services
// are made.
void registerTypes()
{
    static const bool registered = [] {
        // The Activated slot is found by its signature's type names, which resolve only for
        // types registered by name: in a process that has not used an object path yet, the
        // presses would never reach the slot.
        qRegisterMetaType<QDBusObjectPath>();
        qDBusRegisterMetaType<PortalShortcut>();
        // Lets shortcutList() wrap the list in a QVariant that D-Bus can marshal.
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// The portal names a request's object after the caller's unique bus name: ":1.42" becomes
// "1_42". Knowing the path before the call lets the answer be caught even when it comes fast.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    // mid(1) drops the leading colon. With token "snipwell_3", the bus name ":1.42" gives a path
    // ending in "/request/1_42/snipwell_3".
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return portalPath + u"/request/" + sender + u'/' + token;
}

// The session handle in CreateSession's results: a string in the documentation, an object
// path in some portals.
QString sessionHandle(const QVariantMap &results)
{
    // Without the key this gives an empty string, which probe() treats as a refusal.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.canConvert<QDBusObjectPath>())
        return handle.value<QDBusObjectPath>().path();
    return handle.toString();
}

// Callers build this text as a fallback even for response 0, which means success; finishRebind()
// then discards it.
QString responseText(uint response)
{
    switch (response) {
    case 1:
        return QStringLiteral("the user cancelled");
    case 2:
        return QStringLiteral("the desktop refused (response 2)");
    default:
        return u"the desktop answered " + QString::number(response);
    }
}

} // namespace

// Returns at once, with the decision still to come through decided(). The callbacks use the raw
// pointer, which is sound because the service itself is their context or holds them, so they go
// when it goes.
std::unique_ptr<PortalHotKeyService> PortalHotKeyService::probe(const QDBusConnection &bus, Labels labels,
                                                                std::chrono::milliseconds timeout)
{
    std::unique_ptr<PortalHotKeyService> service(new PortalHotKeyService(bus, std::move(labels)));
    PortalHotKeyService *self = service.get();
    if (!bus.isConnected()) {
        // Deferred to the event loop, so the caller can connect to decided() before it is emitted.
        QTimer::singleShot(0, self, [self] { self->decide(false, QStringLiteral("no session bus")); });
        return service;
    }
    self->m_probeDeadline.setSingleShot(true);
    connect(&self->m_probeDeadline, &QTimer::timeout, self, [self, timeout] {
        if (self->m_state != State::asking)
            return;
        // Dropped before deciding, so that an answer arriving after the deadline finds no handler
        // and cannot reverse the decision.
        self->dropRequest();
        self->decide(false, u"the GlobalShortcuts portal did not answer within " + QString::number(timeout.count())
                                + u" ms");
    });
    self->m_probeDeadline.start(timeout);
    self->createSession({}, [self](uint response, const QVariantMap &results) {
        self->m_probeDeadline.stop();
        // "why" is added by request() when the call itself failed; otherwise the response code
        // supplies the text.
        if (response != 0) {
            return self->decide(false, u"the GlobalShortcuts portal gave no session: "
                                           + results.value(QStringLiteral("why"), responseText(response)).toString());
        }
        self->m_session = sessionHandle(results);
        if (self->m_session.isEmpty())
            return self->decide(false, QStringLiteral("the GlobalShortcuts portal gave a session without a handle"));
        self->decide(true, QString());
    });
    return service;
}

// Blocks in a local event loop until the decision. This relies on probe() not deciding before it
// returns: the signal would be missed and the loop would not end. On refusal the service is
// destroyed, and the reason is left in why.
std::unique_ptr<PortalHotKeyService> PortalHotKeyService::open(const QDBusConnection &bus, Labels labels, QString &why,
                                                               std::chrono::milliseconds timeout)
{
    std::unique_ptr<PortalHotKeyService> service = probe(bus, std::move(labels), timeout);
    QEventLoop loop;
    connect(service.get(), &PortalHotKeyService::decided, &loop, [&](bool, const QString &reason) {
        why = reason;
        loop.quit();
    });
    loop.exec();
    if (service->m_state != State::open)
        return nullptr;
    return service;
}

void PortalHotKeyService::decide(bool granted, const QString &why)
{
    // Set before the signal, so listeners that call back in find the state already settled.
    m_state = granted ? State::open : State::refused;
    Q_EMIT decided(granted, why);
    // Keys registered while the desktop was asked (or by whoever heard the decision), bound
    // as one set.
    if (granted && !m_keys.isEmpty())
        m_rebindTimer.start();
}

PortalHotKeyService::PortalHotKeyService(const QDBusConnection &bus, Labels labels)
    : m_bus(bus), m_labels(std::move(labels))
{
    registerTypes();
    // Single shot with a zero interval: changes made in one go restart the same timer, so
    // registering five keys in a row leads to one rebind, not five.
    m_rebindTimer.setSingleShot(true);
    m_rebindTimer.setInterval(0);
    connect(&m_rebindTimer, &QTimer::timeout, this, &PortalHotKeyService::rebind);
    // One subscription covers every session this service creates; onActivated() sorts the presses
    // by session path.
    m_bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalHotKeyService::~PortalHotKeyService()
{
    dropRequest();
    // Sent, not waited for: a session made later under the same token on this connection
    // comes after it.
    if (!m_session.isEmpty())
        m_bus.send(QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close")));
}

// The id 3 becomes "hotkey-3", the text the portal sends back on a press and onActivated()
// compares.
QString PortalHotKeyService::shortcutId(int id)
{
    return u"hotkey-" + QString::number(id);
}

// Only records the key. The 0 returned does not mean that the desktop accepted it: that comes
// later through bound().
int PortalHotKeyService::registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle)
{
    handle = ++m_lastHandle;
    m_keys.insert(handle, {keyCode, modifiers, id});
    m_rebindTimer.start();
    return 0;
}

void PortalHotKeyService::unregisterHotKey(Handle handle)
{
    // An unknown handle, or one already removed, changes nothing and so causes no rebind.
    if (m_keys.remove(handle) > 0)
        m_rebindTimer.start();
}

void PortalHotKeyService::setPressHandler(PressHandler handler)
{
    m_handler = std::move(handler);
}

// Sends one portal call whose real answer comes later as a Response signal. A new call replaces
// whatever was pending, and a fresh token gives it its own path, so answers to the old one are not
// mistaken for it. The subscription is made before the call goes out. If the call fails, the
// handler hears response 2 with the cause under "why", so callers handle one kind of failure.
void PortalHotKeyService::request(const QString &method, const QVariantList &arguments, QVariantMap options,
                                  ResponseHandler handler)
{
    dropRequest();
    const QString token = u"snipwell_" + QString::number(++m_requests);
    options.insert(QStringLiteral("handle_token"), token);
    const QString path = requestPath(m_bus, token);
    m_pendingRequest = path;
    m_pendingHandler = std::move(handler);
    m_bus.connect(portalService, m_pendingRequest, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    // The portal's methods take the options map as their last argument.
    call.setArguments(QVariantList(arguments) << options);
    // The timeout covers the call's immediate return, not the Response, which may wait for the
    // user.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path, method](QDBusPendingCallWatcher *sent) {
        sent->deleteLater();
        // Answered already, dropped, or replaced by a later request: nothing waits on this one.
        if (!sent->isError() || m_pendingRequest != path)
            return;
        // Qt's text for a missing reply is a paragraph of guesses; the log wants one line.
        const QDBusError error = sent->error();
        const QString why = method + u" failed: "
                            + (error.type() == QDBusError::NoReply
                                   ? u"no answer within " + QString::number(callTimeoutMs) + u" ms"
                                   : error.message());
        // Taken out first because dropRequest() clears it, and run last because it may start
        // another request.
        ResponseHandler failed = std::exchange(m_pendingHandler, nullptr);
        dropRequest();
        if (failed)
            failed(2, {{QStringLiteral("why"), why}});
    });
}

// Ends the subscription and forgets the handler. Clearing the path also silences the call's
// watcher, which compares its own path with this one. Harmless when nothing is pending.
void PortalHotKeyService::dropRequest()
{
    if (m_pendingRequest.isEmpty())
        return;
    m_bus.disconnect(portalService, m_pendingRequest, requestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    m_pendingRequest.clear();
    m_pendingHandler = nullptr;
}

void PortalHotKeyService::createSession(const QVariantMap &options, ResponseHandler handler)
{
    QVariantMap sessionOptions = options;
    // The same token for each session, which is why rebind() waits for the old one to close.
    sessionOptions.insert(QStringLiteral("session_handle_token"), sessionToken);
    request(QStringLiteral("CreateSession"), {}, sessionOptions, std::move(handler));
}

void PortalHotKeyService::onResponse(uint response, const QVariantMap &results)
{
    // The handler leaves the member and the request is dropped before it runs, since it may call
    // request() itself, as rebind() does for BindShortcuts. Dropping afterwards would throw away
    // that new request.
    ResponseHandler handler = std::exchange(m_pendingHandler, nullptr);
    dropRequest();
    if (handler)
        handler(response, results);
}

void PortalHotKeyService::onActivated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong,
                                      const QVariantMap &)
{
    // During a rebind m_session is empty, so presses meant for the closed session are ignored.
    if (session.path() != m_session || !m_handler)
        return;
    for (const Key &key : std::as_const(m_keys)) {
        // Returns with the first match, so the loop does not go on over m_keys after the handler,
        // which may change them.
        if (PortalHotKeyService::shortcutId(key.id) == shortcutId)
            return m_handler(key.id);
    }
}

QVariant PortalHotKeyService::shortcutList() const
{
    QList<PortalShortcut> shortcuts;
    for (const Key &key : m_keys) {
        QVariantMap properties{{QStringLiteral("description"), m_labels.description(key.id)}};
        const QString trigger = m_labels.trigger(key.keyCode, key.modifiers);
        // A key without a trigger text is still listed, with its description only; the trigger is
        // a preference that the desktop may override.
        if (!trigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts.append({shortcutId(key.id), properties});
    }
    return QVariant::fromValue(shortcuts);
}

// Replaces the whole session, in steps that each start from the answer to the one before: Close,
// CreateSession, BindShortcuts, finishRebind(). m_rebinding stays set throughout, so two runs
// cannot overlap.
void PortalHotKeyService::rebind()
{
    // While the desktop is asked the keys wait (decide() binds them); without a session
    // there is nothing to bind them to.
    if (m_state != State::open)
        return;
    if (m_rebinding) {
        // Only noted: finishRebind() starts one more run, however many changes came in meanwhile.
        m_changedWhileRebinding = true;
        return;
    }
    m_rebinding = true;
    m_changedWhileRebinding = false;
    // The new session takes the same token, so the old one must be gone first.
    auto *closed = new QDBusPendingCallWatcher(
        m_bus.asyncCall(
            QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close"))),
        this);
    // Cleared once the Close call has been built from it. The destructor then has no old session
    // to close a second time.
    m_session.clear();
    // Goes on even if Close failed, for example because the desktop had already ended the session.
    connect(closed, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        // Built only now, so it includes keys changed while Close was under way. The lambda keeps
        // this copy, so that CreateSession and BindShortcuts get the same list.
        const QVariant shortcuts = shortcutList();
        createSession({{QStringLiteral("shortcuts"), shortcuts}}, [this, shortcuts](uint response,
                                                                                    const QVariantMap &results) {
            if (response != 0)
                return finishRebind(false, results.value(QStringLiteral("why"), responseText(response)).toString());
            // The session must be stored before BindShortcuts, which names it, and before presses
            // can match it.
            m_session = sessionHandle(results);
            request(QStringLiteral("BindShortcuts"),
                    {QVariant::fromValue(QDBusObjectPath(m_session)), shortcuts, QString()}, {},
                    [this](uint bindResponse, const QVariantMap &bindResults) {
                        finishRebind(bindResponse == 0,
                                     bindResults.value(QStringLiteral("why"), responseText(bindResponse)).toString());
                    });
        });
    });
}

// Both outcomes of a rebind end here. m_rebinding is cleared first, as otherwise the rebind()
// below would only set the flag again and return, leaving the late changes unbound.
void PortalHotKeyService::finishRebind(bool ok, const QString &why)
{
    m_rebinding = false;
    Q_EMIT bound(ok, ok ? QString() : why);
    if (m_changedWhileRebinding)
        rebind();
}
