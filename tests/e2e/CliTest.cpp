// The command line against the real app: history verbs with no app and no display, app
// verbs delivered to the running app over the session bus, and the clear answer when none runs.
#include "TrayAppFixture.h"

namespace {

bool windowShown(const QString &title)
{
    return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u'^' + title + u'$'});
}

struct Finished {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class CliEndToEndTest : public TrayAppTest {
protected:
    Finished snipwell(const QStringList &arguments, const QProcessEnvironment &environment)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(SNIPWELL_BIN), arguments);
        Finished finished;
        // The event loop runs meanwhile: this process may be the one answering on the bus.
        if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
            process.kill();
            process.waitForFinished();
            finished.err = "did not end";
            return finished;
        }
        finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        finished.out = process.readAllStandardOutput();
        finished.err = process.readAllStandardError();
        return finished;
    }

    Finished snipwell(const QStringList &arguments) { return snipwell(arguments, environment()); }
};

// Guards against: history verbs that need a display, a bus or the app.
TEST_F(CliEndToEndTest, historyVerbsWorkWithoutTheAppOrADisplay)
{
    QProcessEnvironment bare = environment();
    bare.remove(u"DISPLAY"_qs);
    bare.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
    bare.insert(u"XDG_RUNTIME_DIR"_qs, m_home.path());

    const Finished added = snipwell({u"add"_qs, u"from a script"_qs}, bare);
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const QString id = QString::fromUtf8(added.out.trimmed());
    EXPECT_EQ(snipwell({u"list"_qs}, bare).out, "1\ttext\t\tfrom a script\n");
    EXPECT_EQ(snipwell({u"get"_qs, id}, bare).out, "from a script");
    EXPECT_FALSE(logText().contains("---- Snipwell")) << "no tray app was started";

    const Finished island = snipwell({u"island"_qs}, bare);
    EXPECT_EQ(island.status, 3);
    EXPECT_TRUE(island.err.contains("session bus")) << island.err.toStdString();
}

TEST_F(CliEndToEndTest, appVerbsSayClearlyWhenNoAppRuns)
{
    for (const QStringList &arguments : {QStringList{u"island"_qs}, QStringList{u"quick-paste"_qs, u"1"_qs},
                                         QStringList{u"paste-next"_qs}, QStringList{u"library"_qs},
                                         QStringList{u"settings"_qs}}) {
        const Finished finished = snipwell(arguments);
        EXPECT_EQ(finished.status, 3) << arguments.first().toStdString();
        EXPECT_TRUE(finished.err.contains("snipwell: Snipwell is not running; start it first\n"))
            << arguments.first().toStdString() << ": " << finished.err.toStdString();
    }
}

// Guards against: app verbs that report success but do nothing in the app.
TEST_F(CliEndToEndTest, appVerbsReachTheRunningApp)
{
    addToHistory({textClip(u"older clip"_qs, 5), textClip(u"latest clip"_qs, 1)});
    startApp();

    // While the app runs the history verbs still work beside it, and it hears of the change.
    const Finished added = snipwell({u"add"_qs, u"added while it runs"_qs});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_TRUE(logged("history changed by"));

    const Finished copied = snipwell({u"copy"_qs, u"3"_qs});
    ASSERT_EQ(copied.status, 0) << copied.err.toStdString();
    EXPECT_EQ(pasteWithXclip(), "older clip");

    ASSERT_EQ(snipwell({u"library"_qs}).status, 0);
    EXPECT_TRUE(waitUntil([] { return windowShown(u"Snipwell Library"_qs); }, 5000));
    ASSERT_EQ(snipwell({u"settings"_qs}).status, 0);
    EXPECT_TRUE(logged("the command line asked for settings"));

    ASSERT_EQ(snipwell({u"island"_qs}).status, 0);
    EXPECT_TRUE(waitUntil([] { return windowShown(u"Snipwell"_qs); }, 5000)) << "the island opened";
    ASSERT_EQ(snipwell({u"island"_qs}).status, 0);
    EXPECT_TRUE(waitUntil([] { return !windowShown(u"Snipwell"_qs); }, 5000)) << "and closed again";

    const Finished unknown = snipwell({u"paste"_qs, u"00000000-0000-0000-0000-000000000000"_qs});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(m_app.state(), QProcess::Running);
}

// Guards against: quick paste and a paste by REF that do not type into the app in front.
TEST_F(CliEndToEndTest, pasteVerbsTypeIntoTheAppInFront)
{
    addToHistory({textClip(u"second latest"_qs, 5), textClip(u"the latest"_qs, 1)});
    startApp();
    QProcess target;
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(target));
    QByteArray shown;
    const auto typed = [&](const QByteArray &text) {
        return waitUntil([&] {
            shown += target.readAllStandardOutput();
            return shown.contains(text);
        }, 10000);
    };

    const Finished quick = snipwell({u"quick-paste"_qs, u"2"_qs});
    ASSERT_EQ(quick.status, 0) << quick.err.toStdString();
    EXPECT_TRUE(typed("second latest")) << shown.toStdString();

    const Finished pasted = snipwell({u"paste"_qs, u"2"_qs});
    ASSERT_EQ(pasted.status, 0) << pasted.err.toStdString();
    EXPECT_TRUE(typed("the latest")) << "the second of the list after the quick paste used the other: " << shown.toStdString();
    target.terminate();
    target.waitForFinished(5000);
}

// Guards against: a command line that stays English for a German user, or a translation that
// is built but not shipped in the executable. The plural comes from the translation's forms.
TEST_F(CliEndToEndTest, speaksTheUsersLanguage)
{
    QProcessEnvironment german = environment();
    german.insert(u"LANGUAGE"_qs, u"de"_qs);
    german.insert(u"LC_ALL"_qs, u"de_DE.UTF-8"_qs);
    QProcessEnvironment english = environment();
    english.insert(u"LANGUAGE"_qs, u"en"_qs);

    const QString overview = QString::fromUtf8(snipwell({u"--help"_qs}, german).out);
    EXPECT_TRUE(overview.startsWith(u"Aufruf: snipwell")) << overview.toStdString();
    EXPECT_TRUE(overview.contains(u"\nBefehle:\n  list         die Einträge in der Reihenfolge der Insel auflisten\n"))
        << overview.toStdString();
    EXPECT_TRUE(QString::fromUtf8(snipwell({u"--help"_qs}, english).out).contains(u"\nCommands:\n"));

    const QString details = QString::fromUtf8(snipwell({u"help"_qs, u"list"_qs}, german).out);
    EXPECT_TRUE(details.contains(u"Listet die Einträge so auf, wie die Insel sie ordnet")) << details.toStdString();
    EXPECT_TRUE(details.contains(u"höchstens N Einträge auflisten (Standard: 20)")) << details.toStdString();

    const Finished missing = snipwell({u"get"_qs}, german);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(QString::fromUtf8(missing.err), u"snipwell: REF fehlt\nAufruf: snipwell get REF [--output FILE]\n");

    const QString file = m_home.filePath(u"export.jsonl"_qs);
    ASSERT_EQ(snipwell({u"add"_qs, u"one"_qs}, german).status, 0);
    EXPECT_EQ(snipwell({u"export"_qs, file}, german).out, "1 Eintrag exportiert\n");
    ASSERT_EQ(snipwell({u"add"_qs, u"two"_qs}, german).status, 0);
    EXPECT_EQ(snipwell({u"export"_qs, file}, german).out, "2 Einträge exportiert\n");
    EXPECT_EQ(snipwell({u"export"_qs, file}, english).out, "exported 2 clips\n");
}
