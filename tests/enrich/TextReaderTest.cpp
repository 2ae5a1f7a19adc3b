// Reading text and QR codes in image clips: with the real recogniser (Tesseract + ZXing), in
// this process and in the app's worker process, on images the tests draw, and with the fake
// one where only the reader's bookkeeping counts.
#include "enrich/TextReader.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/WorkerTextRecognizer.h"

#include "DrawnImages.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Drives a TextReader over a store in a temporary folder and checks the result in the store, in
// the callback and in the log. A test adds images through the fixture, hands them to read() or
// lets catchUp() find them, waits until the reader is done and then asks the store again. The
// fixture owns the store while readers and recognisers are locals, so they end before the store
// they work on. A restart of the app is played by a second reader over the same store.
class TextReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        clearLog();
    }

    // Stores an image clip dated minutesAgo back and returns the store's copy, whose imageFile
    // leads to the file. If adding fails, the expectation records it and the clip as made comes
    // back.
    Clip addImage(const QByteArray &bytes, int minutesAgo = 0)
    {
        const QImage image = QImage::fromData(bytes);
        const Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, bytes, image.size(), std::nullopt,
                                     std::nullopt, false, QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo));
        Result<Store::Added> added = m_store->add(clip, bytes);
        EXPECT_TRUE(added.ok());
        return added ? added.value().clip : clip;
    }

    // Asks the store afresh, since the caller's clip keeps the value it had when added. No value
    // means not read yet, an empty string means read with nothing found. The clip must be in the
    // store.
    std::optional<QString> ocrText(const Clip &clip) { return m_store->clip(clip.id).value()->ocrText; }

    void readsTextLinesThenQRCodes(platform::TextRecognizer &recognizer);

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
};

} // namespace

TEST_F(TextReaderTest, readsTextLinesThenQRCodesFromRealImages)
{
    TesseractTextRecognizer inProcess;
    WorkerTextRecognizer worker({.program = QStringLiteral(SNIPWELL_BIN)});
    for (platform::TextRecognizer *recognizer : std::initializer_list<platform::TextRecognizer *>{&inProcess, &worker}) {
        const char *where = recognizer == &inProcess ? "in-process" : "worker";
        SCOPED_TRACE(where);
        // A history of its own: the same images again would be the clips already read.
        m_store = std::move(Store::open(m_folder.filePath(QString::fromLatin1(where)), 5000)).value();
        clearLog();
        // The reader made in this call is gone when it returns, so it cannot refer to the old
        // store when the next round replaces m_store.
        readsTextLinesThenQRCodes(*recognizer);
    }
    EXPECT_EQ(worker.workersStarted(), 1);
}

void TextReaderTest::readsTextLinesThenQRCodes(platform::TextRecognizer &recognizer)
{
    TextReader reader(*m_store, recognizer);
    QList<Clip> read;
    reader.setOnRead([&](const Clip &clip) { read.append(clip); });

    const Clip twoLines = addImage(drawnImage({u"Meeting moved to Thursday"_qs, u"Room 4B at noon"_qs}));
    const Clip withCode = addImage(drawnImage({u"Scan to join the network"_qs}, u"WIFI:S:Snipwell;T:WPA;P:x;;"_qs));
    const Clip blank = addImage(drawnImage({}));
    Clip corrupt = addImage(testPng(20, 20));
    // Done after adding, when the size has been decoded and the store has its file. A PNG starts
    // with 8 bytes of signature and 25 of header chunk, so 30 bytes end inside the header's
    // checksum.
    QFile::resize(m_store->blobsDirectory() + u'/' + *corrupt.imageFile, 30); // cut short

    for (const Clip &clip : {twoLines, withCode, blank, corrupt})
        reader.read(clip);
    // The blank and the corrupt image call back too, hence four. On a timeout the assertion leaves
    // just this helper, before read[0] is touched, and the other recogniser still gets its turn.
    ASSERT_TRUE(waitUntil([&] { return read.size() == 4; }, 30000));

    EXPECT_EQ(ocrText(twoLines), u"Meeting moved to Thursday\nRoom 4B at noon"_qs);
    EXPECT_EQ(ocrText(withCode), u"Scan to join the network\nWIFI:S:Snipwell;T:WPA;P:x;;"_qs);
    EXPECT_EQ(ocrText(blank), QString()) << "read, nothing found";
    EXPECT_EQ(ocrText(corrupt), QString());
    EXPECT_EQ(read[0].ocrText, ocrText(twoLines)) << "the callback gets the clip with its text";
    // Without the worker's own lines (its start).
    const QStringList readerLines =
        logMessages().filter(QRegularExpression(u"^(?!read-images: started worker \\d+$)"_qs));
    // 25 + 1 + 15 characters make 41, and 24 + 1 + 27 make 52, the 1 being the line break.
    // Comparing the full list also shows that the blank and the corrupt image log nothing here.
    EXPECT_EQ(readerLines,
              QStringList({u"read 41 chars of text in image 900x240"_qs, u"read 52 chars of text in image 900x520"_qs}));
}

TEST_F(TextReaderTest, readsOnlyImagesNeverReadBefore)
{
    platform::FakeTextRecognizer recognizer;
    TextReader reader(*m_store, recognizer);
    int calls = 0;
    reader.setOnRead([&](const Clip &) { ++calls; });

    const Clip text = Clip::make(Clip::Kind::text, u"words"_qs, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    Clip files = text;
    files.kind = Clip::Kind::files;
    Clip readBefore = addImage(testPng(10, 10));
    // An empty text counts as read. It is set just on the copy handed to the reader, so the skip
    // has to come from the clip passed in and not from the stored one.
    readBefore.ocrText = QString();
    const Clip unread = addImage(testPng(12, 12));
    recognizer.setRecognition(testPng(12, 12), {{u"hello"_qs}, {}});

    for (const Clip &clip : {text, files, readBefore, unread})
        reader.read(clip);
    reader.waitUntilIdle();
    EXPECT_EQ(recognizer.reads(), 1);
    EXPECT_EQ(ocrText(unread), u"hello"_qs);
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
}

TEST_F(TextReaderTest, catchUpTakesTheTwoHundredMostRecentUnreadImages)
{
    platform::FakeTextRecognizer recognizer;
    TextReader reader(*m_store, recognizer);
    QList<Clip> images;
    // The widths differ so that the store sees 250 separate images. Image 0 is 250 minutes old and
    // image 249 one minute, so the 200 most recent are 50 to 249.
    for (int i = 0; i < 250; ++i)
        images.append(addImage(testPng(10 + i, 10), 250 - i)); // the last added is the most recent

    reader.catchUp();
    reader.waitUntilIdle();
    EXPECT_EQ(recognizer.reads(), 200);
    EXPECT_EQ(logMessages(), QStringList{u"reading text in 200 older image(s)"_qs});
    EXPECT_EQ(ocrText(images[50]), QString()) << "unreadable for the fake: read, nothing found";
    EXPECT_EQ(ocrText(images[49]), std::nullopt) << "the oldest fifty wait for the next launch";

    clearLog();
    // What was read before is known to this reader from the store alone. The recogniser is shared,
    // so its count runs on from 200 to 250.
    TextReader nextLaunch(*m_store, recognizer);
    nextLaunch.catchUp();
    nextLaunch.waitUntilIdle();
    EXPECT_EQ(recognizer.reads(), 250);
    nextLaunch.catchUp();
    EXPECT_EQ(logMessages(), QStringList{u"reading text in 50 older image(s)"_qs}) << "nothing left: no line";
}

// Guards against: a stored image file replaced by a link to a device, a FIFO or a huge file
// aborting every launch (read whole into memory) or hanging the reader for good. Each is
// given up on once, counts as read and is not tried again at the next launch.
TEST_F(TextReaderTest, imageFileThatIsNotASmallRegularFileIsGivenUpOnce)
{
    QTemporaryDir elsewhere;
    const QString outsidePng = elsewhere.path() + u"/elsewhere.png";
    {
        QFile file(outsidePng);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testPng(14, 14));
    }
    // The second row links to a well-formed PNG: it has to be refused for being a link, not for
    // its content.
    const struct {
        const char *name;
        std::function<bool(const QString &)> replace;
    } cases[] = {
        {"link_to_dev_zero", [](const QString &path) { return QFile::link(u"/dev/zero"_qs, path); }},
        {"link_to_png_outside", [&](const QString &path) { return QFile::link(outsidePng, path); }},
        {"fifo", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"sparse_file_over_25_MiB",
         [](const QString &path) {
             // One byte over the limit. resize() sets the length without writing data, so the file
             // takes hardly any disk space.
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(Store::maxImageBytes + 1);
         }},
    };
    platform::FakeTextRecognizer recognizer;
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        clearLog();
        const Clip clip = addImage(testPng(16, 16));
        const QString path = *m_store->imagePath(clip);
        // The stored file has to go first: link() and mkfifo() both fail on a path that exists.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(row.replace(path));

        {
            TextReader reader(*m_store, recognizer);
            reader.catchUp();
            reader.waitUntilIdle();
        }
        EXPECT_EQ(recognizer.reads(), 0) << "nothing of it reaches the recogniser";
        EXPECT_EQ(ocrText(clip), QString()) << "marked as read";
        EXPECT_EQ(logMessages().filter(u"text reading failed: could not read the image file of image 16x16"_qs).size(), 1)
            << qPrintable(logMessages().join(u'\n'));

        TextReader nextLaunch(*m_store, recognizer);
        nextLaunch.catchUp();
        nextLaunch.waitUntilIdle();
        EXPECT_EQ(m_store->pendingOCR(10).value().size(), 0);
        // The log is not cleared between the two launches, so the single line covers both.
        EXPECT_EQ(logMessages().filter(u"could not read"_qs).size(), 1) << "not tried again";
        // Takes away the link itself, not what it points to. The clip goes as well, so that the
        // same 16x16 picture is new to the store in the next row.
        QFile::remove(path);
        ASSERT_TRUE(m_store->remove(clip.id).ok());
    }
}
