// The real snipwell as a Wayland client of a headless sway with no X server beside it: copies
// are captured without any window of the app having the keyboard, the clipboard outlives the
// program that copied, and picks paste into another Wayland app through the virtual keyboard.
#include "SwaySession.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_session.isRunning()) << m_session.failure().toStdString(); }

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

    // A program of the session that the test stops at its end.
    QProcess &startInSession(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment = {})
    {
        auto *process = new QProcess;
        process->setProcessEnvironment(environment.isEmpty() ? m_session.environment() : environment);
        m_session.start(*process, program, arguments);
        m_started.append(process);
        return *process;
    }

    void startApp()
    {
        QProcess &app = startInSession(QStringLiteral(SNIPWELL_BIN), {});
        ASSERT_TRUE(app.waitForStarted(5000));
        ASSERT_TRUE(logged("---- Snipwell", 15000)) << "the app did not start: " << app.readAllStandardError().toStdString();
    }

    // Another Wayland app with a line edit, whose window has the keyboard once this returns;
    // it prints its text on each change. The app id is the program's file name.
    QProcess &startPasteTarget(const QString &appId = QStringLiteral("paste_target"))
    {
        QString program = QStringLiteral(PASTE_TARGET_BIN);
        if (appId != u"paste_target") {
            // Qt names the window after the program's file: a copy under the app id stands in.
            program = m_session.home() + u'/' + appId;
            QFile::remove(program);
            EXPECT_TRUE(QFile::copy(QStringLiteral(PASTE_TARGET_BIN), program));
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
        }
        QProcessEnvironment environment = m_session.environment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"wayland"_qs);
        QProcess &target = startInSession(program, {}, environment);
        EXPECT_TRUE(waitUntil([&] { return m_session.focusedAppId() == appId; }, 15000))
            << "the window of " << appId.toStdString() << " has the keyboard";
        return target;
    }

    bool copy(const QByteArray &bytes, const QStringList &arguments = {})
    {
        return m_session.run(u"wl-copy"_qs, arguments, bytes).has_value();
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

    // The history as `snipwell list --json` prints it, newest first.
    QJsonArray history() const
    {
        const std::optional<QByteArray> listed =
            m_session.run(QStringLiteral(SNIPWELL_BIN), {u"list"_qs, u"--json"_qs, u"--limit"_qs, u"50"_qs});
        return listed ? QJsonDocument::fromJson(*listed).array() : QJsonArray();
    }

    bool inHistory(const QString &text) const
    {
        const QJsonArray clips = history();
        return std::any_of(clips.begin(), clips.end(),
                           [&](const QJsonValue &clip) { return clip.toObject().value(u"text"_qs).toString() == text; });
    }

    // The texts of the clips kept from the mouse selection, newest first, as the history
    // holds them (read by the session's user, who owns the history).
    QStringList keptSelections() const
    {
        const std::optional<QByteArray> rows = m_session.run(
            u"sqlite3"_qs, {u"-readonly"_qs, m_session.home() + u"/.local/share/Snipwell/snipwell.sqlite"_qs,
                            u"SELECT text FROM clip WHERE isSelection ORDER BY createdAt DESC"_qs});
        return rows ? QString::fromUtf8(rows->trimmed()).split(u'\n', Qt::SkipEmptyParts) : QStringList{u"(unread)"_qs};
    }

    void keepSelections()
    {
        ASSERT_TRUE(m_session.writeFile(u".config/Snipwell/Snipwell.json"_qs, R"({"keepSelections": true})"));
    }

    SwaySession m_session{{u"bindsym Ctrl+Mod4+v exec "_qs + QStringLiteral(SNIPWELL_BIN) + u" island"_qs}};
    QList<QProcess *> m_started;
};

TEST_F(WaylandTest, startsAsAWaylandClientAndSaysHowItDoesEachDuty)
{
    startApp();
    for (const char *line : {"wayland: capture through wlr data-control v2", "wayland: paste through the virtual keyboard",
                             "wayland: source app from foreign toplevels"})
        EXPECT_TRUE(logged(line)) << line << "\n" << logText().toStdString();
}

TEST_F(WaylandTest, capturesTextAndImagesCopiedWhileAnotherAppHasTheKeyboard)
{
    startApp();
    startPasteTarget();
    ASSERT_TRUE(copy("copied on wayland"));
    EXPECT_TRUE(waitUntil([&] { return inHistory(u"copied on wayland"_qs); }, 10000)) << logText().toStdString();

    ASSERT_TRUE(copy(testPng(12, 8), {u"--type"_qs, u"image/png"_qs}));
    EXPECT_TRUE(waitUntil(
        [&] {
            const QJsonArray clips = history();
            return !clips.isEmpty() && clips.first().toObject().value(u"kind"_qs).toString() == u"image";
        },
        10000))
        << logText().toStdString();
    // Filed under the app in front, which the compositor's window list names.
    EXPECT_EQ(history().first().toObject().value(u"appId"_qs).toString(), u"paste_target"_qs);
    EXPECT_EQ(m_session.focusedAppId(), u"paste_target"_qs) << "no Snipwell window took the keyboard";
}

TEST_F(WaylandTest, aCopyInAPasswordManagerIsNotKept)
{
    startApp();
    startPasteTarget(u"keepassxc"_qs);
    ASSERT_TRUE(copy("hunter2 secret"));
    EXPECT_TRUE(logged("skipped, ignored app keepassxc")) << logText().toStdString();
    // A later copy elsewhere is kept: the skip was about the app, not a broken capture.
    startPasteTarget();
    ASSERT_TRUE(copy("after the password"));
    EXPECT_TRUE(waitUntil([&] { return inHistory(u"after the password"_qs); }, 10000));
    EXPECT_FALSE(inHistory(u"hunter2 secret"_qs));
}

TEST_F(WaylandTest, theClipboardOutlivesTheProgramThatCopied)
{
    startApp();
    QProcess &owner = startInSession(u"wl-copy"_qs, {u"--foreground"_qs, u"kept after its owner"_qs});
    ASSERT_TRUE(owner.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return inHistory(u"kept after its owner"_qs); }, 10000)) << logText().toStdString();
    owner.terminate();
    ASSERT_TRUE(owner.waitForFinished(5000));
    EXPECT_TRUE(logged("clipboard owner gone: put back")) << logText().toStdString();
    EXPECT_EQ(m_session.run(u"wl-paste"_qs, {u"--no-newline"_qs}).value_or("(nothing)"), "kept after its owner");
    // Putting it back is not read again as a copy of its own.
    EXPECT_TRUE(logged("put back"));
    EXPECT_FALSE(logText().contains("moved up")) << logText().toStdString();
    EXPECT_EQ(logText().count("saved "), 1) << logText().toStdString();
}

TEST_F(WaylandTest, quickPasteTypesTheSecondLatestClipIntoTheAppInFront)
{
    startApp();
    ASSERT_TRUE(copy("the older clip"));
    ASSERT_TRUE(waitUntil([&] { return inHistory(u"the older clip"_qs); }, 10000));
    ASSERT_TRUE(copy("the newest clip"));
    ASSERT_TRUE(waitUntil([&] { return inHistory(u"the newest clip"_qs); }, 10000));
    QProcess &target = startPasteTarget();
    QByteArray typed;
    ASSERT_TRUE(m_session.run(QStringLiteral(SNIPWELL_BIN), {u"quick-paste"_qs, u"2"_qs}).has_value());
    EXPECT_TRUE(waitUntil(
        [&] {
            typed += target.readAllStandardOutput();
            return typed.contains("the older clip");
        },
        10000))
        << typed.toStdString() << "\n"
        << logText().toStdString();
    EXPECT_TRUE(logged("pasted")) << logText().toStdString();
}

TEST_F(WaylandTest, theIslandFromAKeyBindingPastesTheClipTypedForIntoTheAppInFront)
{
    startApp();
    for (const QByteArray &text : {QByteArray("an island clip"), QByteArray("something newer")}) {
        ASSERT_TRUE(copy(text));
        ASSERT_TRUE(waitUntil([&] { return inHistory(QString::fromUtf8(text)); }, 10000));
    }
    QProcess &target = startPasteTarget();
    // The compositor's key binding runs `snipwell island`; Esc closes it, and the second time
    // the search takes the typing.
    for (const QString &key : {u"Escape"_qs, u"Return"_qs}) {
        ASSERT_TRUE(m_session.run(u"wtype"_qs, {u"-M"_qs, u"ctrl"_qs, u"-M"_qs, u"logo"_qs, u"v"_qs, u"-m"_qs,
                                                u"logo"_qs, u"-m"_qs, u"ctrl"_qs}));
        // A panel above the windows has the keyboard: no window has the focus.
        ASSERT_TRUE(waitUntil([&] { return m_session.focusedAppId().isEmpty(); }, 5000))
            << "the island takes the keyboard; in front: " << m_session.focusedAppId().toStdString();
        if (key == u"Return")
            break;
        ASSERT_TRUE(m_session.run(u"wtype"_qs, {u"-k"_qs, key}));
        ASSERT_TRUE(waitUntil([&] { return m_session.focusedAppId() == u"paste_target"; }, 5000));
    }
    EXPECT_EQ(logText().count("the command line asked for island"), 2);
    ASSERT_TRUE(m_session.run(u"wtype"_qs, {u"island"_qs}));
    ASSERT_TRUE(m_session.run(u"wtype"_qs, {u"-k"_qs, u"Return"_qs}));
    QByteArray typed;
    EXPECT_TRUE(waitUntil(
        [&] {
            typed += target.readAllStandardOutput();
            return typed.contains("an island clip");
        },
        10000))
        << typed.toStdString() << "\n"
        << logText().toStdString();
    EXPECT_EQ(m_session.focusedAppId(), u"paste_target"_qs) << "the app the user was in has the keyboard back";
}

// Guards against: the mouse selection ignored on Wayland, kept unmarked, kept again when
// the same text is selected again or was copied too, and something other than text kept.
TEST_F(WaylandTest, aPrimarySelectionIsKeptOnceAndMarkedWithTheSettingOn)
{
    keepSelections();
    startApp();
    startPasteTarget();
    ASSERT_TRUE(copy("selected on wayland", {u"--primary"_qs}));
    ASSERT_TRUE(logged("selection: saved text, 19 chars")) << logText().toStdString();
    EXPECT_EQ(keptSelections(), QStringList{u"selected on wayland"_qs});
    EXPECT_EQ(history().first().toObject().value(u"appId"_qs).toString(), u"paste_target"_qs);

    // The same text selected again, once it has settled, is no new clip.
    ASSERT_TRUE(copy("selected on wayland", {u"--primary"_qs}));
    waitUntil([] { return false; }, 2 * 1000 + 500);
    ASSERT_TRUE(copy(testPng(4, 4), {u"--primary"_qs, u"--type"_qs, u"image/png"_qs}));
    EXPECT_TRUE(logged("selection: nothing readable")) << logText().toStdString();
    ASSERT_TRUE(copy("copied and selected"));
    ASSERT_TRUE(waitUntil([&] { return inHistory(u"copied and selected"_qs); }, 10000));
    ASSERT_TRUE(copy("copied and selected", {u"--primary"_qs}));
    EXPECT_TRUE(logged("selection: skipped, the same text is on the clipboard")) << logText().toStdString();

    EXPECT_EQ(logText().count("selection: saved"), 1) << logText().toStdString();
    EXPECT_EQ(keptSelections(), QStringList{u"selected on wayland"_qs});
    EXPECT_EQ(history().size(), 2);
}

// Guards against: selections kept without the user having turned it on.
TEST_F(WaylandTest, withoutTheSettingThePrimarySelectionIsNotKept)
{
    startApp();
    ASSERT_TRUE(copy("selected, not wanted", {u"--primary"_qs}));
    EXPECT_FALSE(logged("selection:", 2500)) << logText().toStdString();
    // The app is watching all the while: a copy made now is kept.
    ASSERT_TRUE(copy("copied, wanted"));
    EXPECT_TRUE(waitUntil([&] { return inHistory(u"copied, wanted"_qs); }, 10000)) << logText().toStdString();
    EXPECT_FALSE(inHistory(u"selected, not wanted"_qs));
    EXPECT_EQ(keptSelections(), QStringList());
}

} // namespace
