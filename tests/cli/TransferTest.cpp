// `snipwell export` and `snipwell import`: a backup that brings back every clip as it was,
// merges without duplicates, survives damage, writes nowhere but the history folder and
// streams a long history.
#include "CliFixture.h"
#include "cli/Commands.h"
#include "store/Transfer.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <unistd.h>

namespace {

// Gives empty bytes for a file that can't be opened, so a missing file shows up as a difference
// when compared with real content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens its own Store on the folder, so it reads what was saved there and not what another Store
// object holds. A failure gives an empty list, which is why callers check the size as well.
QList<Clip> allClips(const QString &folder)
{
    Result<std::unique_ptr<Store>> store = Store::open(folder, 30000);
    if (!store)
        return {};
    Store::Query query;
    query.limit = 100000;
    Result<QList<Clip>> clips = store.value()->list(query);
    return clips ? clips.value() : QList<Clip>();
}

// A PNG of noise, so it does not compress: distinct for each seed.
QByteArray noisePng(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Seeded, so the same seed gives the same pixels on each run and the import tests can tell
    // images apart by seed.
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        // A pixel of Format_RGB32 is one 32-bit word whose top byte must be 0xff, so the random
        // bits are kept for the three colours only.
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xff000000;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Works on Linux: the second field of statm is the resident size in pages, so 2500 pages of 4096
// bytes give 10,240,000. The result is 0 if the file can't be opened.
qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_qs);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Where an export goes when only its size and the memory it takes matter.
class MeasuringSink : public QIODevice {
public:
    qint64 written = 0;
    // Taken at the first write, not at construction; 0 means that no sample has been taken yet.
    qint64 startResident = 0;
    qint64 peakResident = 0;

protected:
    // The base class requires a read method; -1 reports that there is nothing to read here.
    qint64 readData(char *, qint64) override { return -1; }
    // Counts the bytes and lets them go, so the sink adds nothing to the memory it measures. It
    // returns the full size because a smaller number would tell the caller that part of the data
    // was not written.
    qint64 writeData(const char *, qint64 size) override
    {
        written += size;
        const qint64 resident = residentBytes();
        if (startResident == 0)
            startResident = resident;
        peakResident = std::max(peakResident, resident);
        return size;
    }
};

} // namespace

// Works with two histories: the fixture's own, reached by run() and store(), and a second folder
// in m_other, reached by runIn() and allClips(). Tests export from the first and import into the
// second, or feed crafted lines to either.
class TransferTest : public CliTest {
protected:
    // A history with each kind of clip and every optional field set somewhere.
    void fillHistory()
    {
        // The first of five clips. Tests rely on that number, in the printed counts and in the six
        // lines of an export, so a clip added here changes them too.
        Clip rich = Clip::make(Clip::Kind::text, u"Hello, **world**\nsecond line"_qs, QByteArray("{\\rtf1 Hello}"),
                               std::nullopt, std::nullopt, u"org.example.Writer"_qs, u"Writer"_qs, false, tick());
        rich.sourceDetail = u"pane 2"_qs;
        rich.project = u"snipwell"_qs;
        ASSERT_TRUE(store().add(rich, std::nullopt).ok());
        ASSERT_TRUE(store().setAI(rich.id, u"A greeting"_qs, u"hello world"_qs).ok());
        ASSERT_TRUE(store().setShortcut(rich.id, u"4352:9"_qs).ok());
        // Kept in the fixture so that a test can compare the restored image file with these bytes.
        m_image = noisePng(40, 30, 7);
        const Clip image = addImage(m_image, true);
        ASSERT_TRUE(store().setOCRText(image.id, u"text read in the image"_qs).ok());
        addFiles({u"/home/u/report.pdf"_qs, u"/home/u/photo one.jpg"_qs});
        const Clip pinned = addText(u"pinned text ünïcode 🎉"_qs);
        ASSERT_TRUE(store().setPinned(pinned.id, true).ok());
        Clip fromTool = Clip::make(Clip::Kind::text, u"saved by an AI tool"_qs, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, std::nullopt, false, tick());
        fromTool.fromMCP = true;
        ASSERT_TRUE(store().add(fromTool, std::nullopt).ok());
    }

    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value; after a
    // failed export the caller still gets whatever was printed.
    QByteArray exported()
    {
        const Ran ran = run({u"export"_qs, u"-"_qs});
        EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
        return ran.out;
    }

    QByteArray m_image;
    QTemporaryDir m_other;
};

// Guards against: a backup that loses fields, renames images or changes their bytes, and
// imports that add the same clips again.
TEST_F(TransferTest, roundTripBringsBackEveryClipAsItWas)
{
    fillHistory();
    const QString file = folder() + u"/backup.jsonl"_qs;
    const Ran exportedRun = run({u"export"_qs, file});
    ASSERT_EQ(exportedRun.status, 0) << exportedRun.err.toStdString();
    EXPECT_EQ(exportedRun.out, "exported 5 clips\n");
    // The first line describes the format, and one line of JSON per clip follows it.
    const QByteArray header = readFile(file).split('\n').first();
    const QJsonObject headerObject = QJsonDocument::fromJson(header).object();
    EXPECT_EQ(headerObject.value(u"format").toString(), u"snipwell-export");
    EXPECT_EQ(headerObject.value(u"version").toInt(), 1);

    const Ran imported = runIn(m_other.path(), {u"import"_qs, file});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "imported 5 clips, skipped 0 already there, 0 lines not readable\n");

    const QList<Clip> original = allClips(folder());
    const QList<Clip> restored = allClips(m_other.path());
    // Comes before the comparison, since two failed reads would both give empty lists and pass as
    // equal.
    ASSERT_EQ(original.size(), 5);
    EXPECT_EQ(restored, original) << "every field of every clip, ids and dates included";
    for (const Clip &clip : restored) {
        if (clip.kind == Clip::Kind::image) {
            // Dereferencing imageFile relies on the kind check above. An image encoded anew on
            // import could look the same and still differ here.
            EXPECT_EQ(readFile(m_other.path() + u"/blobs/" + *clip.imageFile), m_image) << "byte for byte";
        }
    }

    const Ran again = runIn(m_other.path(), {u"import"_qs, file});
    EXPECT_EQ(again.out, "imported 0 clips, skipped 5 already there, 0 lines not readable\n");
    EXPECT_EQ(allClips(m_other.path()), original);
}

TEST_F(TransferTest, damagedLinesAreSkippedAndCounted)
{
    fillHistory();
    QList<QByteArray> lines = exported().split('\n');
    lines.removeLast(); // after the last newline
    // The header and five clips. The indexes below count on this, with lines[1] as the first clip.
    ASSERT_EQ(lines.size(), 6);
    lines[2] = lines[2].left(lines[2].size() / 2); // cut short
    // Each insert at 3 pushes the earlier ones down and leaves lines[1] in place for the broken
    // image below.
    lines.insert(3, "{\"kind\": \"sound\", \"createdAt\": \"2026-01-01 00:00:00.000\"}");
    lines.insert(3, "[1, 2, 3]");
    lines.insert(3, "");
    QJsonObject broken = QJsonDocument::fromJson(lines[1]).object();
    broken.insert(u"kind"_qs, u"image"_qs); // an image without its bytes
    lines.append(QJsonDocument(broken).toJson(QJsonDocument::Compact));

    const Ran imported = runIn(m_other.path(), {u"import"_qs, u"-"_qs}, lines.join('\n') + '\n');
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // Four lines count as unreadable: the one cut short, the unknown kind, the array and the image
    // without bytes. The blank line is passed over without being counted. Of the five clips one
    // was cut, so four arrive, and the status is still 0.
    EXPECT_EQ(imported.out, "imported 4 clips, skipped 0 already there, 4 lines not readable\n");
    EXPECT_EQ(allClips(m_other.path()).size(), 4);
}

// Guards against: a merge that duplicates a clip, moves it back in time or drops its pin.
TEST_F(TransferTest, aClipAlreadyThereKeepsTheLaterDatesAndEitherPin)
{
    // Each side has something to win: this clip has the pin, the one in the other history has the
    // later use.
    const Clip shared = addText(u"in both histories"_qs);
    ASSERT_TRUE(store().setPinned(shared.id, true).ok());
    const QByteArray backup = exported();

    // The other history has the same text, used later and not pinned.
    Result<std::unique_ptr<Store>> other = Store::open(m_other.path(), 30000);
    ASSERT_TRUE(other.ok());
    Clip newer = Clip::make(Clip::Kind::text, u"in both histories"_qs, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, false, shared.lastUsedAt.addDays(3));
    ASSERT_TRUE(other.value()->add(newer, std::nullopt).ok());

    const Ran imported = runIn(m_other.path(), {u"import"_qs, u"-"_qs}, backup);
    // The clip counts as skipped although its pin changes, because no clip was added.
    EXPECT_EQ(imported.out, "imported 0 clips, skipped 1 already there, 0 lines not readable\n");
    const QList<Clip> merged = allClips(m_other.path());
    ASSERT_EQ(merged.size(), 1);
    // The two clips were made separately and match by their text; the one already there keeps its
    // id.
    EXPECT_EQ(merged.first().id, newer.id);
    EXPECT_TRUE(merged.first().pinned) << "the pin of the imported clip";
    EXPECT_EQ(merged.first().lastUsedAt, newer.lastUsedAt) << "the later use";
}

// Guards against: an export file that writes outside the history folder or takes over
// another clip's id, shortcut or hash.
TEST_F(TransferTest, namesFromTheFileAreNotTrusted)
{
    const Clip existing = addText(u"already here"_qs);
    ASSERT_TRUE(store().setShortcut(existing.id, u"4352:9"_qs).ok());
    const QByteArray png = noisePng(3, 3, 1);
    const QByteArray header = R"({"format": "snipwell-export", "version": 1})";
    // The id and the file name both climb out of the folder, and the hash is borrowed from a clip
    // that exists. The picture itself is good, so it should be kept under names made here.
    const QJsonObject traversal{
        {u"id"_qs, u"../../../escaped"_qs},
        {u"kind"_qs, u"image"_qs},
        {u"imageFile"_qs, u"../../escaped.png"_qs},
        {u"createdAt"_qs, u"2026-01-01 10:00:00.000"_qs},
        {u"lastUsedAt"_qs, u"2026-01-01 10:00:00.000"_qs},
        {u"pinned"_qs, false},
        {u"hash"_qs, existing.hash},
        {u"image"_qs, QString::fromLatin1(png.toBase64())},
    };
    // Claims the id and the shortcut of the existing clip but brings other text, so it has to come
    // in as a new clip with its own id.
    const QJsonObject takeover{
        {u"id"_qs, existing.id},
        {u"kind"_qs, u"text"_qs},
        {u"text"_qs, u"different content"_qs},
        {u"createdAt"_qs, u"2026-01-01 10:00:00.000"_qs},
        {u"lastUsedAt"_qs, u"2026-01-01 10:00:00.000"_qs},
        {u"shortcut"_qs, u"4352:9"_qs},
    };
    const QByteArray input = header + '\n' + QJsonDocument(traversal).toJson(QJsonDocument::Compact) + '\n' +
                             QJsonDocument(takeover).toJson(QJsonDocument::Compact) + '\n';

    const Ran imported = run({u"import"_qs, u"-"_qs}, input);
    // Had the borrowed hash been believed, the image would count as already there and be skipped.
    EXPECT_EQ(imported.out, "imported 2 clips, skipped 0 already there, 0 lines not readable\n");
    // From the blobs folder, "../../escaped.png" leads to this path beside the history folder.
    EXPECT_FALSE(QFile::exists(folder() + u"/../escaped.png"_qs));
    EXPECT_FALSE(QFile::exists(folder() + u"/escaped.png"_qs));
    EXPECT_EQ(store().clip(existing.id).value()->text, u"already here"_qs) << "the existing clip is untouched";
    EXPECT_EQ(store().clip(existing.id).value()->shortcut, u"4352:9"_qs);
    const QList<Clip> clips = allClips(folder());
    ASSERT_EQ(clips.size(), 3);
    // Goes by kind and id instead of position, so the order of the listing doesn't matter.
    for (const Clip &clip : clips) {
        if (clip.kind == Clip::Kind::image) {
            EXPECT_EQ(clip.imageFile, clip.id + u".png");
            EXPECT_EQ(readFile(store().imagePath(clip).value()), png);
            EXPECT_NE(clip.hash, existing.hash) << "the hash is the content's own";
        } else if (clip.id != existing.id) {
            EXPECT_EQ(clip.text, u"different content"_qs);
            EXPECT_FALSE(clip.shortcut) << "the shortcut stays with the clip that had it";
        }
    }
}

TEST_F(TransferTest, whatIsNotAnExportIsRefused)
{
    struct Case {
        const char *name;
        QByteArray input;
    };
    // The first line must name this format and version 1. A later version is turned down as a
    // whole, not read as far as it goes.
    const Case cases[] = {
        {"empty", ""},
        {"another_format", "{\"format\": \"something-else\", \"version\": 1}\n"},
        {"a_later_version", "{\"format\": \"snipwell-export\", \"version\": 2}\n"},
        {"a_clip_first", "{\"kind\": \"text\", \"text\": \"x\"}\n"},
    };
    for (const Case &row : cases) {
        const Ran ran = run({u"import"_qs, u"-"_qs}, row.input);
        EXPECT_EQ(ran.status, Commands::refused) << row.name;
        EXPECT_TRUE(ran.err.startsWith("snipwell: ")) << row.name;
    }
    EXPECT_EQ(run({u"import"_qs, folder() + u"/no such file"_qs}).status, Commands::refused);
    // Covers the runs above together: the text clip without a header was not saved either.
    EXPECT_EQ(store().count().value(), 0);
}

// Guards against: a line of any length taken whole into memory.
TEST_F(TransferTest, aLineOverTheBoundIsSkipped)
{
    addText(u"kept"_qs);
    QByteArray input = exported();
    // The text alone fills the bound, so the whole line is over it. It is valid JSON otherwise,
    // which leaves its length as the one reason to reject it.
    const QByteArray huge = "{\"kind\": \"text\", \"text\": \"" + QByteArray(Transfer::maxLineBytes, 'y') + "\"}\n";
    // Placed between the header and the real clip, so the import has to find the end of the long
    // line and carry on after it.
    input.insert(input.indexOf('\n') + 1, huge);

    const Ran imported = runIn(m_other.path(), {u"import"_qs, u"-"_qs}, input);
    EXPECT_EQ(imported.out, "imported 1 clips, skipped 0 already there, 1 lines not readable\n");
}

// Guards against: an export that holds the whole history in memory. 25,000 clips and 300
// screenshots make an export far larger than the memory it may take.
TEST_F(TransferTest, aLongHistoryExportsWithoutGrowingMemory)
{
    QByteArray input = R"({"format": "snipwell-export", "version": 1})"
                       "\n";
    // Sets the size of the export: 25,000 texts of 1500 letters make 37.5 MB. The 300 images hold
    // 120 x 80 x 3 = 28,800 bytes of noise each, 38,400 in base64, and add about 11.5 MB.
    const QString filler = QString(1500, u'x');
    for (int i = 0; i < 25000; ++i) {
        const QJsonObject clip{
            {u"kind"_qs, u"text"_qs},
            {u"text"_qs, QString(u"clip " + QString::number(i) + u' ' + filler)},
            {u"createdAt"_qs, u"2026-01-01 10:00:00.000"_qs},
            {u"lastUsedAt"_qs, u"2026-01-01 10:00:00.000"_qs},
        };
        input += QJsonDocument(clip).toJson(QJsonDocument::Compact) + '\n';
    }
    for (int i = 0; i < 300; ++i) {
        const QJsonObject clip{
            {u"kind"_qs, u"image"_qs},
            {u"isScreenshot"_qs, true},
            {u"image"_qs, QString::fromLatin1(noisePng(120, 80, quint32(i)).toBase64())},
            {u"createdAt"_qs, u"2026-01-01 10:00:00.000"_qs},
            {u"lastUsedAt"_qs, u"2026-01-01 10:00:00.000"_qs},
        };
        input += QJsonDocument(clip).toJson(QJsonDocument::Compact) + '\n';
    }
    {
        // The buffer points at input, so the block ends its life before input is replaced.
        QBuffer buffer(&input);
        buffer.open(QIODevice::ReadOnly);
        const Result<Transfer::Imported> imported = Transfer::importFrom(store(), buffer);
        ASSERT_TRUE(imported.ok()) << qPrintable(imported.error().text);
        EXPECT_EQ(imported.value().added, 25300);
    }
    // Lets go of the import text before the sink takes its first sample of the memory.
    input = QByteArray();
    input.squeeze();

    MeasuringSink sink;
    // A device that isn't open refuses writes before they reach writeData.
    sink.open(QIODevice::WriteOnly);
    const Result<int> exported = Transfer::exportTo(store(), sink);
    ASSERT_TRUE(exported.ok()) << qPrintable(exported.error().text);
    EXPECT_EQ(exported.value(), 25300);
    std::printf("exported %lld bytes; resident memory grew by %lld bytes during the export\n",
                static_cast<long long>(sink.written), static_cast<long long>(sink.peakResident - sink.startResident));
    // Makes sure that the export is big enough for the ratio below to mean something. At about 50
    // MB the growth may reach some 12 MB, far less than holding the whole history would take.
    ASSERT_GT(sink.written, 40LL * 1024 * 1024);
    EXPECT_LT(sink.peakResident - sink.startResident, sink.written / 4)
        << "memory grows with the history instead of staying that of one clip";
}
