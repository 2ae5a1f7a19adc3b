// The shortcuts portal client against KDE's real portal on a headless KWin. KDE files the
// portal's shortcuts in its global shortcuts service under the session's token; a test
// presses one there (invokeShortcut), which is what a key press does, and reads the key
// KDE made of the preferred trigger.
#include "FakePortal.h"
#include "KdeSession.h"
#include "TestEnvironment.h"
#include "paste/KeySymNames.h"
#include "platform/linux/PortalHotKeyService.h"

#include <QDBusArgument>
#include <QElapsedTimer>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

PortalHotKeyService::Labels labels()
{
    return {.description = [](int id) -> QString { return u"Shortcut " + QString::number(id); },
            .trigger = [](quint32 keyCode, quint32 modifiers) {
                return KeySymNames::portalTrigger({int(keyCode), int(modifiers)});
            }};
}

const QString component = u"/component/"_qs + PortalHotKeyService::sessionToken;

class PortalHotKeyServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_session = new KdeSession;
        if (!s_session->started())
            return;
        // Seen with Plasma 5.27: presses reach only sessions made after KDE has filed the
        // session token's shortcuts once, so every test starts from a session that did.
        QString why;
        if (auto first = PortalHotKeyService::open(s_session->bus(), labels(), why)) {
            QSignalSpy bound(first.get(), &PortalHotKeyService::bound);
            platform::HotKeyService::Handle handle = 0;
            first->registerHotKey(9, 0x1100, 1, handle);
            bound.wait(15000);
        }
    }
    static void TearDownTestSuite() { delete s_session; }
    void SetUp() override
    {
        if (!s_session->started())
            GTEST_SKIP() << "no headless KDE session here: " << s_session->why().toStdString();
        QString why;
        m_service = PortalHotKeyService::open(s_session->bus(), labels(), why);
        ASSERT_TRUE(m_service) << why.toStdString();
        m_service->setPressHandler([this](int id) { m_pressed.append(id); });
    }

    // Registers the keys and waits until the desktop has taken the whole set.
    void registerAll(const QList<std::tuple<quint32, quint32, int>> &keys)
    {
        QSignalSpy bound(m_service.get(), &PortalHotKeyService::bound);
        for (const auto &[keyCode, modifiers, id] : keys) {
            platform::HotKeyService::Handle handle = 0;
            ASSERT_EQ(m_service->registerHotKey(keyCode, modifiers, id, handle), 0);
            m_handles.insert(id, handle);
        }
        ASSERT_TRUE(bound.wait(15000)) << "the portal never answered";
        ASSERT_EQ(bound.size(), 1) << "one change of the set, one binding";
        EXPECT_TRUE(bound[0][0].toBool()) << bound[0][1].toString().toStdString();
    }

    // KDE's shortcuts service, as the desktop's settings and its key handling reach it.
    QDBusMessage callComponent(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(u"org.kde.kglobalaccel"_qs, component,
                                                           u"org.kde.kglobalaccel.Component"_qs, method);
        call.setArguments(arguments);
        return s_session->bus().call(call, QDBus::Block, 5000);
    }

    // The default key KDE gave each shortcut, as a Qt key code with modifiers.
    QMap<QString, int> defaultKeys()
    {
        const QDBusMessage reply = callComponent(u"allShortcutInfos"_qs, {});
        QMap<QString, int> keys;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return keys;
        const QDBusArgument infos = reply.arguments().value(0).value<QDBusArgument>();
        infos.beginArray();
        while (!infos.atEnd()) {
            QString name, friendly, componentName, componentFriendly, context, contextFriendly;
            QList<int> keysNow, defaults;
            infos.beginStructure();
            infos >> name >> friendly >> componentName >> componentFriendly >> context >> contextFriendly >> keysNow
                >> defaults;
            infos.endStructure();
            keys.insert(name, defaults.value(0));
        }
        infos.endArray();
        return keys;
    }

    bool press(int id)
    {
        return callComponent(u"invokeShortcut"_qs, {PortalHotKeyService::shortcutId(id)}).type()
               == QDBusMessage::ReplyMessage;
    }

    // KDE wires a new session's shortcuts up a moment after it has answered: presses until
    // one arrives, then forgets what arrived, so the test's own presses count from there.
    bool pressUntilWired(int id)
    {
        const bool wired = waitUntil([&] { return press(id) && waitUntil([&] { return m_pressed.contains(id); }, 500); },
                                     15000);
        waitUntil([] { return false; }, 300); // presses still on their way
        m_pressed.clear();
        return wired;
    }

    static KdeSession *s_session;
    std::unique_ptr<PortalHotKeyService> m_service;
    QMap<int, platform::HotKeyService::Handle> m_handles;
    QList<int> m_pressed;
};

KdeSession *PortalHotKeyServiceTest::s_session = nullptr;

constexpr quint32 ctrlSuper = 0x1100; // Command (Ctrl) and Control (Super) as stored
constexpr int qtCtrlMeta = 0x04000000 | 0x10000000;

// The preferred triggers must arrive as the keys the user set: a wrong modifier name or key
// name leaves a shortcut without a key, silently.
TEST_F(PortalHotKeyServiceTest, the_desktop_takes_each_preferred_trigger_as_its_key)
{
    registerAll({{9, ctrlSuper, 1}, {18, ctrlSuper, 11}, {36, 0x1800, 3}, {43, ctrlSuper | 0x200, 2}});
    const QMap<QString, int> keys = defaultKeys();
    EXPECT_EQ(keys.value(u"hotkey-1"_qs), qtCtrlMeta | 'V');
    EXPECT_EQ(keys.value(u"hotkey-11"_qs), qtCtrlMeta | '1');
    EXPECT_EQ(keys.value(u"hotkey-3"_qs), 0x10000000 | 0x08000000 | 0x01000004); // Super+Alt+Return
    EXPECT_EQ(keys.value(u"hotkey-2"_qs), qtCtrlMeta | 0x02000000 | ','); // Ctrl+Shift+Super+comma
}

TEST_F(PortalHotKeyServiceTest, a_press_reaches_the_handler_under_its_own_id)
{
    registerAll({{9, ctrlSuper, 1}, {18, ctrlSuper, 11}});
    ASSERT_TRUE(pressUntilWired(1));
    ASSERT_TRUE(press(11));
    ASSERT_TRUE(waitUntil([&] { return !m_pressed.isEmpty(); }, 10000));
    ASSERT_TRUE(press(1));
    ASSERT_TRUE(waitUntil([&] { return m_pressed.size() == 2; }, 10000));
    EXPECT_EQ(m_pressed, (QList<int>{11, 1}));
}

// After a shortcut is let go, the desktop may still know its name; its press must do nothing,
// while the shortcuts that stay keep working in the session made for the new set.
TEST_F(PortalHotKeyServiceTest, a_released_shortcut_does_nothing_and_the_others_still_work)
{
    registerAll({{9, ctrlSuper, 1}, {18, ctrlSuper, 11}});
    QSignalSpy bound(m_service.get(), &PortalHotKeyService::bound);
    m_service->unregisterHotKey(m_handles.value(11));
    ASSERT_TRUE(bound.wait(15000));
    EXPECT_TRUE(bound[0][0].toBool());
    ASSERT_TRUE(pressUntilWired(1));
    press(11);
    ASSERT_TRUE(press(1));
    ASSERT_TRUE(waitUntil([&] { return !m_pressed.isEmpty(); }, 10000));
    waitUntil([] { return false; }, 300); // a late press of 11 would arrive within this
    EXPECT_EQ(m_pressed, QList<int>{1});
}

// A bus whose portal has no shortcuts backend (sway's, for instance): no service, and a reason.
TEST(PortalHotKeyServiceWithoutBackend, open_gives_none_and_says_why)
{
    QTemporaryDir runtime;
    QProcess bus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());
    environment.insert(u"XDG_CURRENT_DESKTOP"_qs, u"sway"_qs);
    bus.setProcessEnvironment(environment);
    bus.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
    ASSERT_TRUE(bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    {
        const QDBusConnection connection = QDBusConnection::connectToBus(address, u"no-backend"_qs);
        QString why;
        EXPECT_EQ(PortalHotKeyService::open(connection, labels(), why), nullptr);
        EXPECT_FALSE(why.isEmpty());
    }
    QDBusConnection::disconnectFromBus(u"no-backend"_qs);
    bus.terminate();
    bus.waitForFinished(5000);
}

// Against a stand-in portal: start-up must never wait for the desktop's answer. A portal that
// is installed but cannot run answers late or never.
class PortalHotKeyServiceProbe : public ::testing::Test {
protected:
    // Probes, timing the call itself; it must come back without waiting for the portal.
    std::unique_ptr<PortalHotKeyService> probe(FakePortal &portal, std::chrono::milliseconds timeout)
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<PortalHotKeyService> service = PortalHotKeyService::probe(portal.clientBus(), labels(), timeout);
        EXPECT_LT(clock.elapsed(), 200) << "probing waited for the portal";
        EXPECT_EQ(service->state(), PortalHotKeyService::State::asking);
        return service;
    }

    static QStringList methods(const QList<FakePortal::Call> &calls)
    {
        QStringList names;
        for (const FakePortal::Call &call : calls)
            names.append(call.method);
        return names;
    }
};

TEST_F(PortalHotKeyServiceProbe, a_portal_that_never_answers_is_given_up_after_the_timeout)
{
    FakePortal portal(FakePortal::Answer::never);
    ASSERT_TRUE(portal.started()) << portal.why().toStdString();
    const std::unique_ptr<PortalHotKeyService> service = probe(portal, std::chrono::milliseconds(400));
    QSignalSpy decided(service.get(), &PortalHotKeyService::decided);
    platform::HotKeyService::Handle handle = 0;
    EXPECT_EQ(service->registerHotKey(9, ctrlSuper, 1, handle), 0) << "keys are taken while the desktop is asked";
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(decided.wait(5000));
    EXPECT_GE(clock.elapsed(), 300) << "decided before the timeout";
    EXPECT_FALSE(decided[0][0].toBool());
    EXPECT_EQ(decided[0][1].toString(), u"the GlobalShortcuts portal did not answer within 400 ms");
    EXPECT_EQ(service->state(), PortalHotKeyService::State::refused);
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(methods(portal.calls()), QStringList{u"CreateSession"_qs}) << "nothing is bound without a session";
}

// The keys registered while the portal takes its time are bound once the session is granted,
// and presses then reach the handler.
TEST_F(PortalHotKeyServiceProbe, keys_registered_before_a_late_answer_are_bound_once_it_comes)
{
    FakePortal portal(FakePortal::Answer::grant, 800);
    ASSERT_TRUE(portal.started()) << portal.why().toStdString();
    const std::unique_ptr<PortalHotKeyService> service = probe(portal, std::chrono::seconds(5));
    QSignalSpy decided(service.get(), &PortalHotKeyService::decided);
    QSignalSpy bound(service.get(), &PortalHotKeyService::bound);
    QList<int> pressed;
    service->setPressHandler([&](int id) { pressed.append(id); });
    for (const auto &[keyCode, id] : {std::pair{9u, 1}, std::pair{18u, 11}}) {
        platform::HotKeyService::Handle handle = 0;
        ASSERT_EQ(service->registerHotKey(keyCode, ctrlSuper, id, handle), 0);
    }
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(decided.isEmpty());
    EXPECT_EQ(methods(portal.calls()), QStringList{u"CreateSession"_qs}) << "nothing bound before the answer";

    ASSERT_TRUE(decided.wait(5000));
    EXPECT_TRUE(decided[0][0].toBool()) << decided[0][1].toString().toStdString();
    ASSERT_TRUE(bound.wait(5000));
    EXPECT_TRUE(bound[0][0].toBool()) << bound[0][1].toString().toStdString();
    const QList<FakePortal::Call> calls = portal.calls();
    EXPECT_EQ(methods(calls), (QStringList{u"CreateSession"_qs, u"Close"_qs, u"CreateSession"_qs, u"BindShortcuts"_qs}));
    const QStringList both{u"hotkey-1"_qs, u"hotkey-11"_qs};
    EXPECT_EQ(calls.value(2).shortcutIds, both) << "the session is made again with every key";
    EXPECT_EQ(calls.value(3).shortcutIds, both);

    portal.activate(u"hotkey-11"_qs);
    ASSERT_TRUE(waitUntil([&] { return !pressed.isEmpty(); }, 5000));
    EXPECT_EQ(pressed, QList<int>{11});
}

TEST_F(PortalHotKeyServiceProbe, a_refusal_says_what_the_desktop_answered)
{
    FakePortal portal(FakePortal::Answer::refuse);
    ASSERT_TRUE(portal.started()) << portal.why().toStdString();
    const std::unique_ptr<PortalHotKeyService> service = probe(portal, std::chrono::seconds(5));
    QSignalSpy decided(service.get(), &PortalHotKeyService::decided);
    ASSERT_TRUE(decided.wait(5000));
    EXPECT_FALSE(decided[0][0].toBool());
    EXPECT_EQ(decided[0][1].toString(), u"the GlobalShortcuts portal gave no session: the desktop refused (response 2)");
}

} // namespace
