// The real snipwell as a Wayland client of a headless KWin with KDE's portal: it chooses the
// shortcuts portal, a shortcut pressed in KDE's shortcuts service (what a key press does
// there) opens the island, and copies are captured without any window of the app in front.
#include "KdeSession.h"
#include "TestEnvironment.h"

#include <QDBusMessage>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class KWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_session.started())
            GTEST_SKIP() << "no headless KDE session here: " << m_session.why().toStdString();
        m_app.setProcessEnvironment(m_session.environment());
        m_app.start(QStringLiteral(SNIPWELL_BIN), {});
        ASSERT_TRUE(m_app.waitForStarted(5000));
        ASSERT_TRUE(logged("---- Snipwell", 20000)) << "the app did not start: "
                                                     << m_app.readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        m_app.terminate();
        if (!m_app.waitForFinished(5000))
            m_app.kill();
        m_app.waitForFinished(5000);
    }

    QByteArray logText() const
    {
        QFile file(m_session.environment().value(u"HOME"_qs) + u"/.local/state/Snipwell/Snipwell.log");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool logged(const QByteArray &text, int timeoutMs = 10000) const
    {
        return waitUntil([&] { return logText().contains(text); }, timeoutMs);
    }

    // A program of the session, run to its end; its output, or none when it failed.
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        process.setProcessEnvironment(m_session.environment());
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(15000) || process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput();
    }

    KdeSession m_session;
    QProcess m_app;
};

TEST_F(KWinTest, choosesThePortalForShortcutsAndAPressOpensTheIsland)
{
    ASSERT_TRUE(logged("wayland: shortcuts through the GlobalShortcuts portal")) << logText().toStdString();
    // KDE knows the island's shortcut once the app has bound its set.
    QDBusMessage press = QDBusMessage::createMethodCall(u"org.kde.kglobalaccel"_qs, u"/component/snipwell"_qs,
                                                        u"org.kde.kglobalaccel.Component"_qs, u"invokeShortcut"_qs);
    press.setArguments({u"hotkey-1"_qs});
    ASSERT_TRUE(waitUntil([&] {
        return m_session.bus().call(press, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage
               && logText().contains("island: on screen");
    }, 20000)) << logText().toStdString();
}

TEST_F(KWinTest, capturesACopyMadeByAnotherWaylandClient)
{
    ASSERT_TRUE(logged("wayland: capture through wlr data-control")) << logText().toStdString();
    ASSERT_TRUE(run(u"wl-copy"_qs, {}, "copied under kwin").has_value());
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::optional<QByteArray> listed = run(QStringLiteral(SNIPWELL_BIN), {u"list"_qs});
            return listed && listed->contains("copied under kwin");
        },
        15000))
        << logText().toStdString();
}

} // namespace
