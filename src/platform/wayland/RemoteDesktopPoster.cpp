/*
 * Leads the desktop portal through CreateSession, SelectDevices and Start, each begun by the
 * answer to the one before, then sends key strokes into the resulting session. request() files a
 * handler in m_pending under the path its answer will come from, and onResponse() takes it out and
 * runs it. A refused step or a failed call ends in fail(), which reports through started(). Only
 * the handler of Start sets m_granted, without which post() sends nothing.
 */
#include "RemoteDesktopPoster.h"

#include "EvdevChord.h"
#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Prefs.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;
constexpr int callTimeoutMs = 5000;

QString refusal(uint response)
{
    if (response == 1)
        return u"the user declined"_qs;
    return u"the desktop refused (response " + QString::number(response) + u')';
}

} // namespace

quint32 RemoteDesktopPoster::portalVersion(const QDBusConnection &bus)
{
    QDBusMessage get = QDBusMessage::createMethodCall(portalService, portalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({remoteDesktop, QStringLiteral("version")});
    const QDBusMessage reply = bus.call(get, QDBus::Block, callTimeoutMs);
    // An error, a timeout included, reads as version 0, the same as having no such portal.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    // Properties.Get wraps the value in a D-Bus variant, so it is unwrapped before the number is
    // read.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
}

RemoteDesktopPoster::RemoteDesktopPoster(const QDBusConnection &bus, quint32 version, QObject *parent)
    : QObject(parent), m_bus(bus), m_version(version)
{
}

RemoteDesktopPoster::~RemoteDesktopPoster()
{
    // Requests still unanswered are unsubscribed, and their handlers, which hold this object's
    // pointer, go with m_pending.
    for (auto pending = m_pending.cbegin(); pending != m_pending.cend(); ++pending) {
        m_bus.disconnect(portalService, pending.key(), requestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(QDBusMessage)));
    }
    // Empty when no session was made or the desktop has already ended it. Otherwise the close
    // waits up to a second for its answer.
    if (!m_session.isEmpty()) {
        m_bus.call(QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close")),
                   QDBus::Block, 1000);
    }
}

void RemoteDesktopPoster::start()
{
    QVariantMap options{{QStringLiteral("session_handle_token"), QStringLiteral("snipwell_paste")}};
    request(QStringLiteral("CreateSession"), {}, options, [this](uint response, const QVariantMap &results) {
        if (response != 0)
            return fail(u"CreateSession: " + refusal(response));
        // A string in the documentation, an object path in some portals.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
        if (m_session.isEmpty())
            return fail(u"CreateSession gave no session"_qs);
        // Subscribed before the next step, so a session that ends during the setup is noticed as
        // well.
        m_bus.connect(portalService, m_session, sessionInterface, QStringLiteral("Closed"), this,
                      SLOT(onSessionClosed(QDBusMessage)));
        selectDevices();
    });
}

void RemoteDesktopPoster::selectDevices()
{
    QVariantMap options{{QStringLiteral("types"), keyboardDevice}};
    // A version 1 portal is sent the device types alone, without the options for keeping a grant.
    if (m_version >= 2) {
        options.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
        const QString token = Defaults::shared().value(PrefKey::remoteDesktopToken).toString();
        if (!token.isEmpty())
            options.insert(QStringLiteral("restore_token"), token);
    }
    // The session has to travel as a D-Bus object path: a plain string would give the call another
    // signature.
    request(QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(m_session))}, options,
            [this](uint response, const QVariantMap &) {
                if (response != 0)
                    return fail(u"SelectDevices: " + refusal(response));
                startSession();
            });
}

void RemoteDesktopPoster::startSession()
{
    request(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(m_session)), QString()}, {},
            [this](uint response, const QVariantMap &results) {
                if (response != 0)
                    return fail(u"Start: " + refusal(response));
                // The answer is a bit mask and may grant less than was asked. With devices 3, 3 &
                // 1 is 1 and the keyboard is there; with 2 the result is 0 and the start fails.
                if ((results.value(QStringLiteral("devices")).toUInt() & keyboardDevice) == 0)
                    return fail(u"the desktop granted no keyboard"_qs);
                // Each grant comes with a new token; the old one is spent.
                const QString token = results.value(QStringLiteral("restore_token")).toString();
                if (!token.isEmpty())
                    Defaults::shared().setValue(PrefKey::remoteDesktopToken, token);
                // Set before the signal, so a slot connected directly to started() can already
                // post.
                m_granted = true;
                Log::write(token.isEmpty() ? u"wayland: the RemoteDesktop portal granted the keyboard"_qs
                                           : u"wayland: the RemoteDesktop portal granted the keyboard and a token "
                                             u"for the next start"_qs);
                Q_EMIT started(true, {});
            });
}

void RemoteDesktopPoster::fail(const QString &why)
{
    // m_session is left as it is: a session created before the refusal stays open until the
    // destructor closes it.
    m_granted = false;
    Log::write(u"wayland: no paste through the RemoteDesktop portal: " + why + u"; a pick copies and you press Ctrl+V");
    Q_EMIT started(false, why);
}

void RemoteDesktopPoster::request(const QString &method, const QVariantList &arguments, QVariantMap options,
                                  Handler handler)
{
    // The portal names the request's object after the caller's unique bus name (":1.42" is
    // "1_42"): known before the call, the answer is caught however fast it comes.
    const QString token = u"snipwell_paste_" + QString::number(++m_requests);
    options.insert(QStringLiteral("handle_token"), token);
    // The second request of a caller named ":1.42" ends in "/request/1_42/snipwell_paste_2". The
    // counter keeps paths apart, so an answer finds its own handler.
    const QString path = portalPath + u"/request/" + m_bus.baseService().mid(1).replace(u'.', u'_') + u'/' + token;
    m_pending.insert(path, std::move(handler));
    m_bus.connect(portalService, path, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, method);
    // The options go last as a single argument; for CreateSession they are the only one.
    call.setArguments(QVariantList(arguments) << options);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    // This reply only tells whether the call itself got through. The outcome comes later as the
    // Response signal, so success needs nothing more here.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method, path] {
        watcher->deleteLater();
        // If the Response has already been handled, its path is gone from m_pending and a late
        // error is ignored. Otherwise one request could report two outcomes.
        if (!watcher->isError() || !m_pending.contains(path))
            return;
        m_bus.disconnect(portalService, path, requestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(QDBusMessage)));
        m_pending.remove(path);
        fail(method + u" failed: " + watcher->error().message());
    });
}

void RemoteDesktopPoster::onResponse(const QDBusMessage &message)
{
    const QString path = message.path();
    m_bus.disconnect(portalService, path, requestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(QDBusMessage)));
    // Taken out before it runs, because a handler may file the next request. An unknown path
    // yields an empty handler, which is dropped below.
    const Handler handler = m_pending.take(path);
    const QVariantList arguments = message.arguments();
    if (!handler || arguments.size() < 2)
        return;
    // The dictionary arrives still in D-Bus form, so it needs qdbus_cast to become a map.
    handler(arguments.at(0).toUInt(), qdbus_cast<QVariantMap>(arguments.at(1)));
}

void RemoteDesktopPoster::onSessionClosed(const QDBusMessage &)
{
    // Cleared so that the destructor does not close a session that has already ended.
    m_session.clear();
    // The exchange revokes the grant and logs only if there was one. started() is not emitted
    // again; callers learn of the end from canPostEvents().
    if (std::exchange(m_granted, false))
        Log::write(u"wayland: the desktop ended the RemoteDesktop session; picks copy and you press Ctrl+V"_qs);
}

bool RemoteDesktopPoster::post(platform::PasteChord chord)
{
    if (!m_granted)
        return false;
    // Sent without waiting: the bus keeps the order, and nothing here may hold up the app.
    for (const auto &[key, down] : EvdevChord::of(chord).strokes()) {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop,
                                                           QStringLiteral("NotifyKeyboardKeycode"));
        // The casts fix the D-Bus types of the call: a signed key code, then an unsigned state, 1
        // for pressed and 0 for released. Ctrl+V makes four such calls.
        call.setArguments({QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap(), int(key), uint(down)});
        if (!m_bus.send(call))
            return false;
    }
    // True means the strokes were handed to the bus, not that the desktop has pressed them.
    return true;
}
