// The real snipwell as a Wayland client of a headless mutter with no X server beside it: GNOME
// offers no clipboard watching, no virtual keyboard and no layer shell, so the app starts,
// says once per duty what it cannot do, and still opens the island as an ordinary window
// that gets the keyboard. A pick there copies, and the user's own Ctrl+V in the app they
// were in pastes it.
#include "MutterSession.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

constexpr quint32 returnKeysym = 0xff0d;
constexpr quint32 vKeysym = 'v';

class MutterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_session.started())
            GTEST_SKIP() << "no headless mutter here: " << m_session.why().toStdString();
    }

    void TearDown() override
    {
        for (QProcess *process : m_started) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
        qDeleteAll(m_started);
    }

    QProcess &startInSession(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment = {})
    {
        auto *process = new QProcess;
        process->setProcessEnvironment(environment.isEmpty() ? m_session.environment() : environment);
        process->start(program, arguments);
        m_started.append(process);
        return *process;
    }

    void startApp()
    {
        QProcess &app = startInSession(QStringLiteral(SNIPWELL_BIN), {});
        ASSERT_TRUE(app.waitForStarted(5000));
        ASSERT_TRUE(logged("---- Snipwell", 20000)) << "the app did not start: "
                                                     << app.readAllStandardError().toStdString();
    }

    // A program of the session, run to its end; false when it failed.
    bool run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_session.environment());
        process.start(QStringLiteral(SNIPWELL_BIN), arguments);
        return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    QByteArray logText() const
    {
        QFile file(m_session.home() + u"/.local/state/Snipwell/Snipwell.log");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool logged(const QByteArray &text, int timeoutMs = 10000) const
    {
        return waitUntil([&] { return logText().contains(text); }, timeoutMs);
    }

    MutterSession m_session;
    QList<QProcess *> m_started;
};

TEST_F(MutterTest, startsAndSaysOncePerDutyWhatItCannotDoWithoutTryingX11)
{
    startApp();
    for (const char *line : {"wayland: no wlr data-control here and no X display",
                             "wayland: paste through the RemoteDesktop portal (keyboard only) once it grants a session",
                             "wayland: no layer shell here; the island is an ordinary window",
                             "wayland: no foreign-toplevel list or KDE window list here"}) {
        EXPECT_TRUE(logged(line)) << line << "\n" << logText().toStdString();
        EXPECT_EQ(logText().count(line), 1) << line;
    }
    // The desktop's shortcuts portal is asked without holding up start-up; the answer (here:
    // no GlobalShortcuts for GNOME 43) comes after the app is up.
    ASSERT_TRUE(logged("wayland: shortcuts through compositor keybindings (", 15000)) << logText().toStdString();
    // GNOME 43's remote desktop portal refuses an unsandboxed app without asking the user.
    ASSERT_TRUE(logged("wayland: no paste through the RemoteDesktop portal: ", 15000)) << logText().toStdString();
    EXPECT_TRUE(logged("; a pick copies and you press Ctrl+V")) << logText().toStdString();
    const QByteArray log = logText();
    EXPECT_LT(log.indexOf("---- Snipwell"), log.indexOf("wayland: shortcuts through compositor keybindings"));
    EXPECT_FALSE(log.contains("not registered")) << "no X11 key grabs were tried:\n" << log.toStdString();
}

TEST_F(MutterTest, theIslandTakesTheKeyboardFiltersAndAPickIsCopiedForTheUsersCtrlV)
{
    // Added before the app runs; "zebra crossing" is the older, so only the search finds it first.
    ASSERT_TRUE(run({u"add"_qs, u"zebra crossing"_qs}));
    ASSERT_TRUE(run({u"add"_qs, u"apple pie"_qs}));
    startApp();
    // The setup window (nothing pastes here) is shown during start-up; the target comes after it.
    ASSERT_TRUE(logged("wayland: shortcuts through", 15000));
    waitUntil([] { return false; }, 1000);
    // The app the user works in, its window the newest and so the one mutter gives the keyboard.
    QProcessEnvironment targetEnvironment = m_session.environment();
    targetEnvironment.insert(u"QT_QPA_PLATFORM"_qs, u"wayland"_qs);
    QProcess &target = startInSession(QStringLiteral(PASTE_TARGET_BIN), {}, targetEnvironment);
    ASSERT_TRUE(waitUntil([&] { return target.canReadLine() && target.readLine() == "ready\n"; }, 15000));
    // The app's setup window may still be on its way; the target must be the window in front.
    ASSERT_TRUE(waitUntil([&] { return m_session.type(u"k"_qs) && waitUntil([&] { return target.canReadLine(); }, 500); },
                          15000))
        << "the target never got the keyboard";
    waitUntil([] { return false; }, 300);
    target.readAllStandardOutput();

    ASSERT_TRUE(run({u"island"_qs}));
    ASSERT_TRUE(logged("the command line asked for island"));
    waitUntil([] { return false; }, 1000); // the island's window is mapped and activated
    ASSERT_TRUE(m_session.type(u"zebra"_qs));
    ASSERT_TRUE(m_session.press(returnKeysym));
    EXPECT_TRUE(logged("picked text, 14 chars: copied only")) << "the search field had the keys and found the "
                                                                 "older clip:\n"
                                                              << logText().toStdString();
    EXPECT_FALSE(logText().contains("keyboard is held")) << "no X11 keyboard grab was tried";
    EXPECT_TRUE(target.readAllStandardOutput().isEmpty()) << "no key reached the app behind the island";

    // The island says "Copied: press Ctrl+V" for a moment, then gives the keyboard back.
    waitUntil([] { return false; }, 2500);
    QByteArray typed;
    ASSERT_TRUE(m_session.press(vKeysym, true));
    EXPECT_TRUE(waitUntil(
        [&] {
            typed += target.readAllStandardOutput();
            return typed.contains("zebra crossing");
        },
        10000))
        << "the user's Ctrl+V pasted: " << typed.toStdString();
}

} // namespace
