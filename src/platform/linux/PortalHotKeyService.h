#pragma once

#include "platform/HotKeyService.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>

// Global shortcuts through the desktop portal's GlobalShortcuts interface, for Wayland
// sessions, where no client may grab keys. The desktop owns the keys: the combination given
// here is only the preferred trigger, and the user may move or drop a shortcut in the
// desktop's settings, so a registration never reports a refusal.
//
// Whether the desktop grants a session is asked without waiting: a portal that is installed
// but cannot start may take seconds to fail, and start-up must not wait for it. Keys
// registered meanwhile are kept and bound once the session is there.
//
// The desktop learns the whole set at once. Each change of the set is gathered until the
// event loop turns, then the session is made again under the same token with every
// shortcut in the options of CreateSession (some desktops take the shortcuts only from
// there) and bound with BindShortcuts (where the portal's documented flow expects them).
// Main thread only.
class PortalHotKeyService : public QObject, public platform::HotKeyService {
    Q_OBJECT
public:
    // How a shortcut is shown to the desktop: its description in the desktop's shortcut
    // settings, and the preferred trigger in the portal's trigger syntax ("CTRL+LOGO+v";
    // empty for none).
    struct Labels {
        std::function<QString(int id)> description;
        std::function<QString(quint32 keyCode, quint32 modifiers)> trigger;
    };

    // The last element of the session's path, the same at every start, so the desktop keeps
    // the user's changes to the shortcuts between runs.
    static inline const QString sessionToken = QStringLiteral("snipwell");

    enum class State {
        asking,  // CreateSession sent, no answer yet
        open,    // the desktop granted a session
        refused, // no portal, a failure, or no answer within the timeout: the keys do nothing
    };

    // Asks the portal for a session and returns at once; decided() follows on a later turn of
    // the event loop, with the answer or, after the timeout, without one. Some portals list
    // the interface and answer every CreateSession with a failure, so only a session counts.
    static std::unique_ptr<PortalHotKeyService> probe(const QDBusConnection &bus, Labels labels,
                                                      std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // probe(), waiting for the decision in a local event loop: the service with a session, or
    // none, and why.
    static std::unique_ptr<PortalHotKeyService> open(const QDBusConnection &bus, Labels labels, QString &why,
                                                     std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~PortalHotKeyService() override;

    // Always 0: the shortcut joins the set the desktop is given on the next turn of the loop.
    int registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle) override;
    void unregisterHotKey(Handle handle) override;
    void setPressHandler(PressHandler handler) override;

    // The portal's shortcut id of a hot-key id: "hotkey-<id>".
    static QString shortcutId(int id);

    State state() const { return m_state; }

Q_SIGNALS:
    // Once, when the probe is over: a session was granted (true), or not and why.
    void decided(bool granted, const QString &why);
    // The desktop took the current set (true), or refused it (false, with the reason).
    void bound(bool ok, const QString &why);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results);
    void onActivated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp,
                     const QVariantMap &options);

private:
    struct Key {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        int id = 0;
    };
    using ResponseHandler = std::function<void(uint response, const QVariantMap &results)>;

    PortalHotKeyService(const QDBusConnection &bus, Labels labels);

    // Sends a portal method that answers through a Request object, without waiting; the
    // handler gets its Response, or response 2 with a "why" when the call itself failed.
    void request(const QString &method, const QVariantList &arguments, QVariantMap options, ResponseHandler handler);
    // Forgets the request in flight: its answer, should it come, reaches no one.
    void dropRequest();
    void createSession(const QVariantMap &options, ResponseHandler handler);
    void decide(bool granted, const QString &why);
    void rebind();
    void finishRebind(bool ok, const QString &why);
    QVariant shortcutList() const;

    QDBusConnection m_bus;
    Labels m_labels;
    QString m_session; // the open session's path; empty when none
    QString m_pendingRequest;
    ResponseHandler m_pendingHandler;
    quint64 m_requests = 0;
    QMap<Handle, Key> m_keys;
    Handle m_lastHandle = 0;
    PressHandler m_handler;
    QTimer m_rebindTimer;
    QTimer m_probeDeadline;
    State m_state = State::asking;
    bool m_rebinding = false;
    bool m_changedWhileRebinding = false;
};
