#pragma once

#include "platform/KeyPoster.h"
#include "platform/Permissions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QVariantMap>

#include <functional>

// Paste key presses through the desktop's RemoteDesktop portal, for a compositor that lets
// no client press keys itself. Only the keyboard is asked for. The desktop grants a session
// once per run (KDE with a notification, GNOME with a dialog); where the portal can keep the
// grant (version 2), the token it hands back is kept in the preferences and offered at the
// next start. The token is a secret of the user's: it is never logged. Keys go through the
// desktop's keyboard layout, pressed by position. Main thread only; past portalVersion(),
// nothing here waits for the portal.
class RemoteDesktopPoster : public QObject, public platform::KeyPoster, public platform::Permissions {
    Q_OBJECT
public:
    // The portal's version on the bus, 0 when it has no RemoteDesktop portal. Waits for the
    // answer (up to 5 s).
    static quint32 portalVersion(const QDBusConnection &bus);

    RemoteDesktopPoster(const QDBusConnection &bus, quint32 version, QObject *parent = nullptr);
    ~RemoteDesktopPoster() override;

    // Asks the desktop for a session; started() tells the outcome, and from then on
    // canPostEvents() is true until the desktop ends the session.
    void start();

    bool nonModifierKeyHeld() const override { return false; }
    bool post(platform::PasteChord chord) override;
    bool canPostEvents() const override { return m_granted; }

Q_SIGNALS:
    void started(bool ok, const QString &why);

private Q_SLOTS:
    void onResponse(const QDBusMessage &message);
    void onSessionClosed(const QDBusMessage &message);

private:
    using Handler = std::function<void(uint response, const QVariantMap &results)>;

    // Calls a portal method that answers through a Request object, without waiting; the
    // handler gets the answer. A failed call counts as a refusal.
    void request(const QString &method, const QVariantList &arguments, QVariantMap options, Handler handler);
    void selectDevices();
    void startSession();
    void fail(const QString &why);

    QDBusConnection m_bus;
    quint32 m_version = 0;
    QString m_session;
    bool m_granted = false;
    int m_requests = 0;
    QMap<QString, Handler> m_pending; // by request object path
};
