/*
 * Passes a command's arguments and input through CommandLine and hands back the exit status and
 * both output streams as a Ran. Tests fill the fixture's store with the add helpers, while each
 * command opens the folder again through openStore, so the two meet only in the files on disk.
 * Every clip added by a helper is stamped one minute after the one before, which keeps their order
 * by time definite.
 */
#pragma once

// The command line run in this process on a store in a temporary folder, with its streams
// in memory and a stand-in for the running app.
#include "TestEnvironment.h"
#include "cli/CommandLine.h"
#include "platform/fake/FakeChangeNotifier.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The running app as tests see it: records what it was handed and answers as told.
class FakeInstance : public RunningInstance {
public:
    // The verb comes first, then the arguments joined by spaces, so a verb without arguments is
    // recorded with a trailing space.
    Reply deliver(const QString &verb, const QStringList &arguments) override
    {
        delivered.append(verb + u' ' + arguments.join(u' '));
        return answer;
    }

    Reply answer;
    QStringList delivered; // "verb arg1 arg2"
};

struct Ran {
    // Stays -1 until run() has returned a status.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Result<std::unique_ptr<Store>> opened = Store::open(m_folder.path(), 30000);
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text);
        m_store = std::move(opened).value();
    }

    // Runs `snipwell <arguments>` with the input on standard input.
    Ran run(const QStringList &arguments, const QByteArray &input = {}, bool terminal = false,
            RunningInstance *instance = nullptr)
    {
        return runIn(m_folder.path(), arguments, input, terminal, instance);
    }

    // The same on the history in another folder.
    Ran runIn(const QString &folder, const QStringList &arguments, const QByteArray &input = {}, bool terminal = false,
              RunningInstance *instance = nullptr)
    {
        // QBuffer needs a byte array it can point to for as long as it is open, so the constant
        // input is copied into a local one.
        QByteArray inBytes = input;
        QBuffer in(&inBytes);
        Ran ran;
        QBuffer out(&ran.out);
        QBuffer err(&ran.err);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        // The streams are locals of this call, so the command line is built, run and dropped here.
        // Without an instance, the command finds no running app.
        CommandLine commandLine({in, out, err, terminal},
                                {.openStore = [folder] { return Store::open(folder, 30000); },
                                 .instance = instance,
                                 .notifier = &m_notifier});
        ran.status = commandLine.run(arguments);
        return ran;
    }

    Store &store() { return *m_store; }
    QString folder() const { return m_folder.path(); }

    // Moves the clock before returning it, so the first clip is stamped 09:01, not 09:00.
    QDateTime tick() { return m_clock = m_clock.addSecs(60); }

    // The app serves as both source values of the clip. The stored clip is returned, and the
    // unsaved one only if adding failed, after the failure was recorded.
    Clip addText(const QString &text, const std::optional<QString> &app = std::nullopt)
    {
        Clip clip = Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, app, app, false, tick());
        const Result<Store::Added> added = store().add(clip, std::nullopt);
        EXPECT_TRUE(added.ok());
        return added.ok() ? added.value().clip : clip;
    }

    Clip addImage(const QByteArray &png, bool screenshot = false)
    {
        // The size is given as 4 x 3 whatever the bytes hold, so tests can pass any data as the
        // image.
        Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, QSize(4, 3), std::nullopt,
                               std::nullopt, screenshot, tick());
        const Result<Store::Added> added = store().add(clip, png);
        EXPECT_TRUE(added.ok());
        return added.ok() ? added.value().clip : clip;
    }

    Clip addFiles(const QStringList &paths)
    {
        // One path per line, the form in which a files clip keeps its list.
        Clip clip = Clip::make(Clip::Kind::files, paths.join(u'\n'), std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, false, tick());
        const Result<Store::Added> added = store().add(clip, std::nullopt);
        EXPECT_TRUE(added.ok());
        return added.ok() ? added.value().clip : clip;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    platform::FakeChangeNotifier m_notifier;
    QDateTime m_clock = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
};
