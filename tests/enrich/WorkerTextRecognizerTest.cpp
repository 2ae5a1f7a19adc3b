// Reading images in a worker process: against stand-ins that crash, hang or answer nonsense
// (each image fails alone, a hung worker is killed and tried once more), and against the
// real `snipwell --read-images`.
#include "platform/linux/WorkerTextRecognizer.h"

#include "DrawnImages.h"
#include "TestEnvironment.h"
#include "core/Log.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs a WorkerTextRecognizer against child processes and checks both its answers and what becomes
// of the processes. standIn() builds the options for a program whose mode picks its behaviour; the
// program notes its pid in a file, which startedPids() reads back, so a test can look at workers
// the recogniser has already dropped. workersStarted() and workerPid() give the recogniser's view,
// isGone() and hasEnded() the system's. The last three tests run the app's executable instead.
class WorkerTextRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override { clearLog(); }

    // Options for the stand-in in the mode; its pids go to a file of the test's own.
    WorkerTextRecognizer::Options standIn(const QString &mode, std::chrono::milliseconds replyTimeout = 5s)
    {
        return {.program = QStringLiteral(MISBEHAVING_READER_BIN),
                .arguments = {mode, pidFile()},
                .replyTimeout = replyTimeout,
                .idleTimeout = 1min};
    }

    QString pidFile() const { return m_folder.filePath(u"pids"_qs); }

    // The pids of the stand-ins started so far.
    QList<pid_t> startedPids() const
    {
        QFile file(pidFile());
        QList<pid_t> pids;
        if (!file.open(QIODevice::ReadOnly))
            return pids;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The newline at the end leaves an empty piece, which would turn into pid 0, and
            // kill() takes 0 as the caller's own process group.
            if (!line.isEmpty())
                pids.append(pid_t(line.toInt()));
        }
        return pids;
    }

    // Signal 0 is not delivered, it just tests whether the pid exists. A zombie still exists, so
    // true means that the process was reaped as well.
    static bool isGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

    // Dead, and maybe not reaped yet: a zombie ("Z" after the command name in its stat line).
    static bool hasEnded(pid_t pid)
    {
        QFile stat(u"/proc/"_qs + QString::number(pid) + u"/stat"_qs);
        // Should the process vanish between the two checks, the stat file does not open and the
        // answer is false; callers poll, so the next try settles it.
        return isGone(pid) || (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "));
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(WorkerTextRecognizerTest, misbehavingWorkersFailThatImageAndAreEnded)
{
    const struct {
        const char *mode;
        const char *error;
        int starts;
        const char *logged;
    } cases[] = {
        {"crash", "the reply was cut short (it ended by signal 6 (ABRT))", 1, "worker ended by signal 6 (ABRT)"},
        {"garbage", "a bad reply: not a message header", 1, "a bad reply"},
        {"wrong-id", "a reply to request 2 while waiting for 1", 1, "while waiting for 1"},
        {"oversized", "over the limit", 1, "over the limit"},
        {"hang", "no reply within 0.3 s twice", 2, "no reply within 0.3 s; worker ended by signal 9 (KILL); retrying once"},
    };
    // Just the hang is tried a second time: two workers get 0.3 s each, hence two starts. A crash
    // or a bad reply fails the image after one start.
    for (const auto &row : cases) {
        SCOPED_TRACE(row.mode);
        // Dropped for each row, so that the pids counted below are this row's own.
        QFile::remove(pidFile());
        clearLog();
        WorkerTextRecognizer recognizer(standIn(QString::fromLatin1(row.mode), 300ms));
        const Result<platform::Recognition> read = recognizer.recognize(testPng(8, 8));
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.error().text.contains(QLatin1StringView(row.error))) << read.error().text.toStdString();
        EXPECT_NE(read.error().code, platform::TextRecognizer::notAnImage) << "a failure, logged by the reader";
        EXPECT_EQ(recognizer.workersStarted(), row.starts);
        EXPECT_EQ(recognizer.workerPid(), 0) << "no worker is kept after it failed";
        const QList<pid_t> pids = startedPids();
        EXPECT_EQ(pids.size(), row.starts);
        // The recogniser is still alive here, so the killing and reaping were done by recognize()
        // and not left to the destructor.
        for (const pid_t pid : pids)
            EXPECT_TRUE(isGone(pid)) << "worker " << pid << " was killed and reaped";
        Log::drain();
        EXPECT_TRUE(logMessages().join(u'\n').contains(QLatin1StringView(row.logged))) << logMessages().join(u'\n').toStdString();
    }
}

TEST_F(WorkerTextRecognizerTest, hungWorkerIsKilledAndTheImageReadByASecondOne)
{
    WorkerTextRecognizer recognizer(standIn(u"hang-once"_qs, 300ms));
    const Result<platform::Recognition> read = recognizer.recognize(QByteArray(1234, 'x'));
    ASSERT_TRUE(read.ok()) << read.error().text.toStdString();
    EXPECT_EQ(read.value().lines, QStringList{u"1234 bytes"_qs});
    const QList<pid_t> pids = startedPids();
    ASSERT_EQ(pids.size(), 2);
    EXPECT_TRUE(isGone(pids[0]));
    EXPECT_EQ(recognizer.workerPid(), pids[1]) << "the second worker stays for the next image";
}

TEST_F(WorkerTextRecognizerTest, oneWorkerServesWhileBusyAndEndsWhenIdle)
{
    WorkerTextRecognizer::Options options = standIn(u"answer"_qs);
    options.idleTimeout = 400ms;
    WorkerTextRecognizer recognizer(options);
    // Large enough that the socket takes it in several writes.
    for (const qsizetype size : {10, 5'000'000, 20}) {
        const Result<platform::Recognition> read = recognizer.recognize(QByteArray(size, 'x'));
        ASSERT_TRUE(read.ok()) << read.error().text.toStdString();
        // A right count of 20 after 5,000,000 shows that nothing of the large request was left
        // over to upset the next. The calls must follow each other within the 0.4 s of idle time,
        // or a second worker would be started.
        EXPECT_EQ(read.value().lines, QStringList{QString::number(size) + u" bytes"_qs});
    }
    EXPECT_EQ(recognizer.workersStarted(), 1);
    const pid_t first = recognizer.workerPid();
    ASSERT_NE(first, 0);

    ASSERT_TRUE(waitUntil([&] { return recognizer.workerPid() == 0; }, 5000)) << "ended after idling";
    // Checked once without waiting, so workerPid() may turn 0 only after the worker has been
    // reaped.
    EXPECT_TRUE(isGone(first));
    Log::drain();
    EXPECT_TRUE(logMessages().contains(u"read-images: worker idle for 0.4 s; it exited with status 0"_qs))
        << logMessages().join(u'\n').toStdString();
    ASSERT_TRUE(recognizer.recognize(QByteArray(3, 'x')).ok());
    EXPECT_EQ(recognizer.workersStarted(), 2) << "started again on demand";
}

TEST_F(WorkerTextRecognizerTest, workerKilledWhileIdleIsReplacedWithoutFailingTheImage)
{
    WorkerTextRecognizer recognizer(standIn(u"answer"_qs));
    ASSERT_TRUE(recognizer.recognize(QByteArray(3, 'x')).ok());
    const pid_t first = recognizer.workerPid();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    // The killed worker is a child of this process and stays a zombie until it is reaped, so
    // isGone() could wait in vain. Waiting at all makes sure that the next image meets a dead
    // worker and not a dying one.
    ASSERT_TRUE(waitUntil([&] { return hasEnded(first); }));
    const Result<platform::Recognition> read = recognizer.recognize(QByteArray(5, 'x'));
    ASSERT_TRUE(read.ok()) << read.error().text.toStdString();
    EXPECT_EQ(read.value().lines, QStringList{u"5 bytes"_qs});
    EXPECT_EQ(recognizer.workersStarted(), 2);
}

TEST_F(WorkerTextRecognizerTest, aWorkerThatCannotStartIsAnError)
{
    WorkerTextRecognizer recognizer({.program = m_folder.filePath(u"no-such-program"_qs)});
    const Result<platform::Recognition> read = recognizer.recognize(testPng(4, 4));
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.error().text.startsWith(u"could not start the text reading worker"_qs)) << read.error().text.toStdString();
}

// The real worker: the app's own executable in its worker mode.
TEST_F(WorkerTextRecognizerTest, realWorkerReadsTextAndQRCodes)
{
    WorkerTextRecognizer recognizer({.program = QStringLiteral(SNIPWELL_BIN)});
    const Result<platform::Recognition> read =
        recognizer.recognize(drawnImage({u"Scan to join the network"_qs}, u"WIFI:S:Snipwell;T:WPA;P:x;;"_qs));
    ASSERT_TRUE(read.ok()) << read.error().text.toStdString();
    // Lines and codes come back as separate lists; joining them into one text is the reader's
    // part.
    EXPECT_EQ(read.value(), (platform::Recognition{{u"Scan to join the network"_qs}, {u"WIFI:S:Snipwell;T:WPA;P:x;;"_qs}}));

    // Not being an image is a proper answer with a code of its own, unlike a crash or a hang, so
    // the worker is kept.
    const Result<platform::Recognition> notAnImage = recognizer.recognize("plain text, no image");
    ASSERT_FALSE(notAnImage.ok());
    EXPECT_EQ(notAnImage.error().code, platform::TextRecognizer::notAnImage);
    EXPECT_EQ(recognizer.workersStarted(), 1) << "one worker for both";
}

TEST_F(WorkerTextRecognizerTest, realWorkerOverItsMemoryLimitFailsThatImageOnly)
{
    // The worker starts in about 140 MiB of address space and reads small images; 5,000 x
    // 5,000 pixels need another 25 MiB decoded and 100 MiB flattened to full colour.
    WorkerTextRecognizer recognizer({.program = QStringLiteral(SNIPWELL_BIN),
                                     .arguments = {u"--read-images"_qs, u"--memory-limit-mib=200"_qs}});
    // Shows that 200 MiB is enough to start and to read a small image, so the failure below comes
    // from the large one: 140 + 25 + 100 makes about 265 MiB.
    ASSERT_TRUE(recognizer.recognize(drawnImage({u"Before the large one"_qs})).ok());
    QImage large(5000, 5000, QImage::Format_Grayscale8);
    large.fill(Qt::white);
    const Result<platform::Recognition> read = recognizer.recognize(png(large));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().code, platform::TextRecognizer::notAnImage);
    EXPECT_TRUE(read.error().text.contains(u"memory"_qs)) << read.error().text.toStdString();

    // Whether the same worker goes on or a new one takes over is left open; what counts is that
    // the next image is read.
    const Result<platform::Recognition> after = recognizer.recognize(drawnImage({u"After the large one"_qs}));
    ASSERT_TRUE(after.ok()) << after.error().text.toStdString();
    EXPECT_EQ(after.value().lines, QStringList{u"After the large one"_qs});
}

TEST_F(WorkerTextRecognizerTest, realWorkerEndsWhenTheAppThatStartedItIsGone)
{
    // Its input is a FIFO it holds open itself, so it never sees the end of it: only the
    // parent's end can end it. The parent lives long enough for the worker to be running.
    const QString fifo = m_folder.filePath(u"input"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess parent;
    // The shell gets the program as $0 and the FIFO as $1. Opening the FIFO for reading and
    // writing at once does not wait for a writer and makes the worker its own writer. The echo
    // hands out the worker's pid, and after the sleep the shell exits and leaves the worker
    // behind.
    parent.start(u"sh"_qs, {u"-c"_qs, u"\"$0\" --read-images <> \"$1\" & echo $!; sleep 2"_qs,
                            QStringLiteral(SNIPWELL_BIN), fifo});
    ASSERT_TRUE(parent.waitForFinished(10000));
    const pid_t worker = pid_t(parent.readAllStandardOutput().trimmed().toInt());
    ASSERT_GT(worker, 0);
    // The worker was the shell's child, not this process's, so its reaping is up to whoever
    // inherits it; a zombie therefore counts as ended.
    EXPECT_TRUE(waitUntil([&] { return hasEnded(worker); }, 5000)) << "worker " << worker << " outlived its parent";
}
