// RemoteDesktopPoster against a stand-in for the desktop portal on a private bus: the options
// it asks with (keyboard only; the kept token offered back only where the portal can keep a
// grant), the token kept in the preferences and out of the log, the keys it sends, and a
// refusal leaving it unable to paste.
#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "platform/wayland/RemoteDesktopPoster.h"

#include "TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Answers each request at once with the response set for its method.
class FakeRemoteDesktop : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.RemoteDesktop")
public:
    // started() hands this to the poster's constructor, so a test must change it before calling
    // started().
    uint portalVersion = 2;
    // Only Start uses this; the other requests always succeed with 0. Any other value means no
    // grant.
    uint startResponse = 0;
    // Start hands this out as restore_token; while it is empty the key is left out of the results
    // altogether.
    QString nextToken;
    QVariantMap selectOptions;
    // Key code and state in order of arrival, where state 1 is a press and 0 a release.
    QList<std::pair<int, uint>> keys;

public Q_SLOTS:
    // QtDBus finds a slot by its name and argument types, so these signatures must stay as the
    // portal interface has them.
    QDBusObjectPath CreateSession(const QVariantMap &options)
    {
        return answer(options, 0, {{u"session_handle"_qs, QString(portalPath + u"/session/caller/snipwell_paste")}});
    }
    QDBusObjectPath SelectDevices(const QDBusObjectPath &, const QVariantMap &options)
    {
        // Kept for the tests to inspect. Each call overwrites the last, so after a second start
        // only that start's options are seen.
        selectOptions = options;
        return answer(options, 0, {});
    }
    QDBusObjectPath Start(const QDBusObjectPath &, const QString &, const QVariantMap &options)
    {
        QVariantMap results{{u"devices"_qs, 1U}};
        if (!nextToken.isEmpty())
            results.insert(u"restore_token"_qs, nextToken);
        return answer(options, startResponse, results);
    }
    void NotifyKeyboardKeycode(const QDBusObjectPath &, const QVariantMap &, int keycode, uint state)
    {
        keys.append({keycode, state});
    }

private:
    // Follows the portal's two-step pattern: the call returns the path of a request object at
    // once, and the outcome comes later as a Response signal from that path.
    QDBusObjectPath answer(const QVariantMap &options, uint response, const QVariantMap &results)
    {
        // The path is made from the caller's bus name and its own token, so the caller can work it
        // out and listen beforehand. A caller ":1.5" with handle_token "t1" gets
        // /org/freedesktop/portal/desktop/request/1_5/t1.
        const QString path = portalPath + u"/request/" + message().service().mid(1).replace(u'.', u'_') + u'/'
                             + options.value(u"handle_token"_qs).toString();
        QDBusMessage signal = QDBusMessage::createSignal(path, u"org.freedesktop.portal.Request"_qs, u"Response"_qs);
        signal.setArguments({response, results});
        // connection() is valid only while the D-Bus call is being handled, so a copy is taken for
        // the timer's lambda.
        const QDBusConnection bus = connection();
        // A zero timer fires once control is back in the event loop, so the signal does not go out
        // from inside the call.
        QTimer::singleShot(0, this, [bus, signal] { QDBusConnection(bus).send(signal); });
        return QDBusObjectPath(path);
    }
};

// Each test gets its own bus daemon with two connections from this one thread: "portal", which
// owns the desktop portal's name, and "caller", which the poster uses. Nothing touches the real
// desktop's portal.
class RemoteDesktopPosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The daemon prints its address on standard output, which is both the sign that it is up
        // and the way to reach it.
        m_daemon.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
        ASSERT_TRUE(m_daemon.waitForReadyRead(10000)) << "dbus-daemon did not start";
        const QString address = QString::fromUtf8(m_daemon.readLine().trimmed());
        QDBusConnection portalBus = QDBusConnection::connectToBus(address, u"portal"_qs);
        ASSERT_TRUE(portalBus.registerService(u"org.freedesktop.portal.Desktop"_qs));
        // Exporting the slots publishes them under the interface named in Q_CLASSINFO.
        ASSERT_TRUE(portalBus.registerObject(portalPath, &m_portal,
                                             QDBusConnection::ExportAllSlots));
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, u"caller"_qs));
        // A token left by an earlier test would otherwise be offered at the first start.
        Defaults::shared().remove(PrefKey::remoteDesktopToken);
    }

    void TearDown() override
    {
        // A named connection closes only when the last object referring to it is gone, so this
        // copy goes before the name is disconnected. The daemon is stopped last.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(u"caller"_qs);
        QDBusConnection::disconnectFromBus(u"portal"_qs);
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    // A poster started against the stand-in; whether the portal granted it the keyboard.
    std::unique_ptr<RemoteDesktopPoster> started(bool &granted)
    {
        // The version as the portal tells it (asked with a blocking call, which the stand-in in
        // this very thread could not answer).
        auto poster = std::make_unique<RemoteDesktopPoster>(*m_bus, m_portal.portalVersion);
        // Empty means no answer yet, which a plain bool could not tell from a refusal.
        std::optional<bool> outcome;
        // Connected before start() so that the outcome cannot be missed.
        QObject::connect(poster.get(), &RemoteDesktopPoster::started, [&](bool ok, const QString &) { outcome = ok; });
        poster->start();
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 5000)) << "the portal never answered";
        granted = outcome.value_or(false);
        return poster;
    }

    static QString storedToken() { return Defaults::shared().value(PrefKey::remoteDesktopToken).toString(); }

    QProcess m_daemon;
    FakeRemoteDesktop m_portal;
    std::unique_ptr<QDBusConnection> m_bus;
};

TEST_F(RemoteDesktopPosterTest, theGrantsTokenIsKeptOfferedAtTheNextStartAndNeverLogged)
{
    m_portal.nextToken = u"first-secret-token"_qs;
    bool granted = false;
    std::unique_ptr<RemoteDesktopPoster> poster = started(granted);
    ASSERT_TRUE(granted);
    EXPECT_EQ(m_portal.selectOptions.value(u"types"_qs).toUInt(), 1U) << "the keyboard only";
    // In the portal's interface, 2 asks for the grant to last until the user revokes it.
    EXPECT_EQ(m_portal.selectOptions.value(u"persist_mode"_qs).toUInt(), 2U);
    EXPECT_FALSE(m_portal.selectOptions.contains(u"restore_token"_qs)) << "nothing kept yet";
    EXPECT_EQ(storedToken(), u"first-secret-token"_qs);

    // The next start offers it back and keeps the new one the grant comes with.
    poster.reset();
    // Set before the second start, whose grant must replace the stored token while the first one
    // is what gets offered.
    m_portal.nextToken = u"second-secret-token"_qs;
    poster = started(granted);
    ASSERT_TRUE(granted);
    EXPECT_EQ(m_portal.selectOptions.value(u"restore_token"_qs).toString(), u"first-secret-token"_qs);
    EXPECT_EQ(storedToken(), u"second-secret-token"_qs);

    // The log must be fully written out before the file is read.
    Log::drain();
    QFile log(Log::path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // Finding the grant's line proves that the log was really written, without which the next
    // check would pass on an empty file.
    EXPECT_TRUE(logged.contains("wayland: the RemoteDesktop portal granted the keyboard")) << logged.toStdString();
    // Both tokens contain this text, so one search covers them.
    EXPECT_FALSE(logged.contains("secret-token")) << logged.toStdString();
}

TEST_F(RemoteDesktopPosterTest, aPortalThatCannotKeepGrantsIsNeitherAskedToNorOfferedAToken)
{
    // A token is stored on purpose, so its absence from the options must come from the portal's
    // version and not from an empty store.
    Defaults::shared().setValue(PrefKey::remoteDesktopToken, u"kept-from-elsewhere"_qs);
    m_portal.portalVersion = 1;
    bool granted = false;
    const std::unique_ptr<RemoteDesktopPoster> poster = started(granted);
    ASSERT_TRUE(granted);
    EXPECT_FALSE(m_portal.selectOptions.contains(u"persist_mode"_qs));
    EXPECT_FALSE(m_portal.selectOptions.contains(u"restore_token"_qs));
}

TEST_F(RemoteDesktopPosterTest, eachChordIsSentAsKeysByPositionInOrder)
{
    bool granted = false;
    const std::unique_ptr<RemoteDesktopPoster> poster = started(granted);
    ASSERT_TRUE(granted);
    ASSERT_TRUE(poster->canPostEvents());
    // Linux key codes: left Ctrl 29, left Shift 42, V 47, Insert 110.
    const std::pair<platform::PasteChord, QList<std::pair<int, uint>>> cases[] = {
        {platform::PasteChord::ctrlV, {{29, 1}, {47, 1}, {47, 0}, {29, 0}}},
        {platform::PasteChord::ctrlShiftV, {{29, 1}, {42, 1}, {47, 1}, {47, 0}, {42, 0}, {29, 0}}},
        {platform::PasteChord::shiftInsert, {{42, 1}, {110, 1}, {110, 0}, {42, 0}}},
    };
    // Modifiers go down first and come up in reverse order: for ctrlV that is 29 down, 47 down, 47
    // up, 29 up.
    for (const auto &[chord, expected] : cases) {
        m_portal.keys.clear();
        ASSERT_TRUE(poster->post(chord));
        // The keys arrive over the bus after post() has returned. Waiting for the number and then
        // comparing the whole list checks the order as well.
        EXPECT_TRUE(waitUntil([&] { return m_portal.keys.size() >= expected.size(); }, 5000));
        EXPECT_EQ(m_portal.keys, expected) << int(chord);
    }
}

TEST_F(RemoteDesktopPosterTest, aRefusalLeavesPicksToCopyOnly)
{
    m_portal.startResponse = 1; // the user said no
    // Starts as true so that the check below passes only if started() really reports the refusal.
    bool granted = true;
    const std::unique_ptr<RemoteDesktopPoster> poster = started(granted);
    EXPECT_FALSE(granted);
    EXPECT_FALSE(poster->canPostEvents());
    EXPECT_FALSE(poster->post(platform::PasteChord::ctrlV));
    EXPECT_TRUE(storedToken().isEmpty());
}

} // namespace

#include "RemoteDesktopPosterTest.moc"
