// Capture under hostile conditions, in the real app: a clipboard owner that never sends what
// it offers, and a copy far larger than any clip.
#include "TrayAppFixture.h"

#include <QElapsedTimer>

// Guards against: the app frozen for seconds (shortcuts included) while it waits for an
// owner that announced a copy and never sends it.
TEST_F(TrayAppTest, anOwnerThatNeverAnswersDoesNotFreezeTheApp)
{
    addToHistory({textClip(u"[latest]"_qs, 0)});
    startApp();
    QProcess target;
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(target));
    QByteArray shown;
    const auto shows = [&](int times, int timeoutMs) {
        return waitUntil([&] {
            shown += target.readAllStandardOutput();
            return shown.count("[latest]") >= times; // each change prints the whole line edit
        }, timeoutMs);
    };
    bool answered = false;
    for (int attempt = 0; attempt < 10 && !answered; ++attempt) {
        ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+1"_qs}));
        answered = shows(1, 1000);
    }
    ASSERT_TRUE(answered) << "the app grabbed its keys";

    QProcess owner;
    owner.start(QStringLiteral(HOSTILE_OWNER_BIN), {u"silent"_qs});
    ASSERT_TRUE(owner.waitForReadyRead(10000));
    waitUntil([] { return false; }, 200); // the app sees the new owner and starts reading
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+1"_qs}));
    shown.clear();
    EXPECT_TRUE(shows(1, 4000)) << "the paste arrives";
    EXPECT_LT(elapsed.elapsed(), 1500) << "the shortcut was answered while the owner stalled";
    EXPECT_TRUE(logged("skipped, the clipboard owner did not answer within 1 s")) << logText().toStdString();
    owner.kill();
    owner.waitForFinished(5000);
    target.terminate();
    target.waitForFinished(5000);
}

// Guards against: a copy of hundreds of megabytes held whole in memory and stored.
TEST_F(TrayAppTest, aCopyLargerThanTenMebibytesIsSkipped)
{
    startApp();
    copyWithXclip(QByteArray(11 * 1024 * 1024, 'x'));
    EXPECT_TRUE(logged("skipped, text larger than 10 MiB", 10000)) << logText().toStdString();
    copyWithXclip("small after large");
    EXPECT_TRUE(logged("saved text, 17 chars", 10000)) << logText().toStdString();
    EXPECT_EQ(history().size(), 1);
}
