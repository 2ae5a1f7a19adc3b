// The command line's verbs on a real store: what they print, what they change, and the exit
// status of every kind of failure.
#include "CliFixture.h"
#include "cli/Commands.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Blank output gives no rows, because the one empty piece that split returns for it is dropped
// too. Just one empty piece is dropped at the end, so "a\nb\n" gives two rows, while a stray blank
// line after them would still count as a third.
QList<QByteArray> lines(const QByteArray &out)
{
    QList<QByteArray> split = out.split('\n');
    if (!split.isEmpty() && split.last().isEmpty())
        split.removeLast();
    return split;
}

} // namespace

// Guards against: a listing in another order than the island's, columns broken by tabs or
// line breaks in a clip, previews that grow with the clip.
TEST_F(CliTest, listShowsTheIslandsOrderOneLinePerClip)
{
    addText(u"oldest"_qs, u"org.example.Editor"_qs);
    // Added second and then pinned, so its place in row 1 comes from the pin; by age alone it
    // would be row 3 of 4.
    const Clip pinned = addText(u"pinned one"_qs);
    addText(u"first line\tcontinues\nsecond line"_qs, u"org.example.Term"_qs);
    addText(QString(100, u'é'));
    ASSERT_TRUE(store().setPinned(pinned.id, true).ok());

    const Ran listed = run({u"list"_qs});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QList<QByteArray> rows = lines(listed.out);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], "1\ttext\t\tpinned one");
    // The cut counts characters, not bytes: 100 letters shrink to 80 and the ellipsis, although
    // "é" takes two bytes in UTF-8, so the letters fill 160 bytes.
    EXPECT_EQ(rows[1], QString(u"2\ttext\t\t" + QString(80, u'é') + u"…").toUtf8());
    // The tab inside the clip has become a space and the second line is gone, so the row still
    // splits into position, kind, app and preview. A clip without an app keeps an empty field,
    // hence the two tabs together in rows 1 and 2.
    EXPECT_EQ(rows[2], "3\ttext\torg.example.Term\tfirst line continues");
    EXPECT_EQ(rows[3], "4\ttext\torg.example.Editor\toldest");

    const Ran limited = run({u"list"_qs, u"--limit"_qs, u"2"_qs});
    EXPECT_EQ(lines(limited.out).size(), 2);
}

TEST_F(CliTest, listAsJsonCarriesTheWholeClip)
{
    const QString text = u"line one\nline two, the whole of it"_qs;
    const Clip clip = addText(text, u"org.example.Editor"_qs);
    // Added last, so it takes array element 0. The text clip is then element 1, and its position
    // field, which counts from 1, reads 2.
    addImage(testPng(4, 3), true);

    const Ran listed = run({u"list"_qs, u"--json"_qs});
    ASSERT_EQ(listed.status, 0);
    const QJsonArray array = QJsonDocument::fromJson(listed.out).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject image = array.at(0).toObject();
    EXPECT_EQ(image.value(u"kind").toString(), u"image");
    EXPECT_EQ(image.value(u"text").toString(), u"Screenshot") << "what the Library shows for it";
    const QJsonObject first = array.at(1).toObject();
    EXPECT_EQ(first.value(u"id").toString(), clip.id);
    EXPECT_EQ(first.value(u"position").toInt(), 2);
    EXPECT_EQ(first.value(u"text").toString(), text);
    EXPECT_EQ(first.value(u"app").toString(), u"org.example.Editor");
    // A literal date can be expected because clip times come from the fixture and not from the
    // system clock. Both dates agree, as the clip has not been used since it was added.
    EXPECT_EQ(first.value(u"createdAt").toString(), u"2026-03-01T09:01:00.000Z");
    EXPECT_EQ(first.value(u"lastUsedAt").toString(), u"2026-03-01T09:01:00.000Z");
    EXPECT_FALSE(first.value(u"pinned").toBool());
    // Tells null from absent: for a missing key, value() returns an undefined value, whose
    // isNull() is false. The key must therefore be written even when the clip has no title.
    EXPECT_TRUE(first.value(u"title").isNull());
}

TEST_F(CliTest, searchFindsByWordStartsLikeTheIsland)
{
    addText(u"the quarterly report"_qs);
    addText(u"groceries: milk"_qs);
    addText(u"report for the board"_qs);

    // Both words must match, each at the start of some word and in whatever order; "report for the
    // board" fails on "quart". The hit is the oldest of three clips yet prints as 1, so the number
    // counts the hits and is not its place in the full listing.
    const Ran found = run({u"search"_qs, u"rep"_qs, u"quart"_qs});
    ASSERT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "1\ttext\t\tthe quarterly report\n");
    EXPECT_EQ(lines(run({u"search"_qs, u"report"_qs}).out).size(), 2);
    // A search without hits prints nothing at all, while a search without words is a mistake in
    // the command line.
    EXPECT_EQ(run({u"search"_qs, u"nothing-like-it"_qs}).out, "");
    EXPECT_EQ(run({u"search"_qs}).status, Commands::usageError);
}

// Guards against: an added newline, a changed encoding, an image written to a terminal.
TEST_F(CliTest, getPrintsTheClipExactly)
{
    const QByteArray png = testPng(5, 5);
    // Added first, so this is position 3 in the listing; the file clip is 2 and the text clip is
    // 1.
    const Clip image = addImage(png);
    addFiles({u"/home/u/a.txt"_qs, u"/home/u/b c.pdf"_qs});
    const QString text = u"  tabs\tand ünïcode, no newline at the end"_qs;
    const Clip textClip = addText(text);

    EXPECT_EQ(run({u"get"_qs, u"1"_qs}).out, text.toUtf8());
    EXPECT_EQ(run({u"get"_qs, textClip.id.toLower()}).out, text.toUtf8()) << "ids in either case";
    // A file clip prints one path per line with a final newline, unlike text, which gets nothing
    // added. A space in a path is not quoted.
    EXPECT_EQ(run({u"get"_qs, u"2"_qs}).out, "/home/u/a.txt\n/home/u/b c.pdf\n");
    EXPECT_EQ(run({u"get"_qs, image.id}).out, png) << "the PNG to a pipe";

    // The last argument makes standard output count as a terminal; the empty second one is the
    // standard input.
    const Ran toTerminal = run({u"get"_qs, image.id}, {}, true);
    EXPECT_EQ(toTerminal.status, Commands::refused);
    EXPECT_TRUE(toTerminal.out.isEmpty());
    EXPECT_TRUE(toTerminal.err.contains("--output")) << toTerminal.err.toStdString();

    const QString saved = folder() + u"/out.png"_qs;
    // The same terminal no longer matters once --output sends the bytes to a file.
    EXPECT_EQ(run({u"get"_qs, u"3"_qs, u"--output"_qs, saved}, {}, true).status, 0);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
}

// Separates two failures: a well-formed REF that matches no clip is refused, and one that can't be
// a REF is a usage error. With one clip stored, 2 is well formed but past the end, while 0 is
// malformed because positions start at 1.
TEST_F(CliTest, referencesThatNameNoClip)
{
    addText(u"only one"_qs);
    struct Case {
        const char *name;
        QString ref;
        int status;
    };
    const Case cases[] = {
        {"position_past_the_end", u"2"_qs, Commands::refused},
        {"unknown_id", u"00000000-0000-0000-0000-000000000000"_qs, Commands::refused},
        {"position_zero", u"0"_qs, Commands::usageError},
        {"negative_position", u"-3"_qs, Commands::usageError},
        {"neither_number_nor_id", u"last"_qs, Commands::usageError},
    };
    for (const Case &row : cases) {
        const Ran ran = run({u"get"_qs, row.ref});
        EXPECT_EQ(ran.status, row.status) << row.name;
        EXPECT_TRUE(ran.out.isEmpty()) << row.name;
        EXPECT_TRUE(ran.err.startsWith("snipwell: ")) << row.name << ": " << ran.err.toStdString();
    }
}

TEST_F(CliTest, addTakesTextFromTheArgumentOrStandardInput)
{
    const Ran fromArgument = run({u"add"_qs, u"from the argument"_qs});
    ASSERT_EQ(fromArgument.status, 0) << fromArgument.err.toStdString();
    const QString id = QString::fromUtf8(fromArgument.out.trimmed());
    // Two layers to check before the clip can be read: ok() is false when the store failed, and
    // the optional inside is empty when no clip has the id.
    const Result<std::optional<Clip>> saved = store().clip(id);
    ASSERT_TRUE(saved.ok() && saved.value());
    EXPECT_EQ(saved.value()->text, u"from the argument"_qs);
    EXPECT_FALSE(saved.value()->fromMCP);
    // Checked before the next add, so the count belongs to this one change.
    EXPECT_EQ(m_notifier.posted(), 1) << "a running app is told to read the history again";

    const Ran fromInput = run({u"add"_qs}, "line one\nline two\n");
    ASSERT_EQ(fromInput.status, 0);
    EXPECT_EQ(run({u"get"_qs, u"1"_qs}).out, "line one\nline two\n") << "standard input kept byte for byte";

    // The same text again moves the existing clip to the top, as a copy does.
    const Ran again = run({u"add"_qs, u"from the argument"_qs});
    // The same id shows that the old clip was reused and not replaced by a copy; the count of 2
    // below stands for the two different texts.
    EXPECT_EQ(QString::fromUtf8(again.out.trimmed()), id);
    EXPECT_EQ(run({u"get"_qs, u"1"_qs}).out, "from the argument");
    EXPECT_EQ(store().count().value(), 2);
}

TEST_F(CliTest, addRefusesWhatSnipwellDoesNotKeep)
{
    // One byte over the bound, 10,485,761; the run further down with 10,485,760 bytes must still
    // succeed.
    const QByteArray huge(10 * 1024 * 1024 + 1, 'x');
    const Ran tooLarge = run({u"add"_qs}, huge);
    EXPECT_EQ(tooLarge.status, Commands::refused);
    EXPECT_TRUE(tooLarge.err.contains("10 MiB")) << tooLarge.err.toStdString();
    EXPECT_EQ(run({u"add"_qs}, QByteArray(10 * 1024 * 1024, 'x')).status, 0) << "exactly 10 MiB is kept";

    EXPECT_EQ(run({u"add"_qs}, {}).status, Commands::refused) << "nothing to add";
    EXPECT_EQ(run({u"add"_qs, u"x"_qs, u"--type"_qs, u"text/html"_qs}).status, Commands::usageError);
    EXPECT_EQ(run({u"add"_qs, u"--type"_qs, u"image/png"_qs}, "not an image").status, Commands::refused);
    // The bytes are a valid PNG, so the refusal comes from the type's name. It differs from
    // text/html above, which is turned down as a usage error.
    EXPECT_EQ(run({u"add"_qs, u"--type"_qs, u"image/x-made-up"_qs}, testPng(2, 2)).status, Commands::refused);
    // The one clip is the text of exactly 10 MiB; the failed runs left nothing behind.
    EXPECT_EQ(store().count().value(), 1);
}

// Guards against: images stored in the format they came in, so a paste offers no PNG.
TEST_F(CliTest, addStoresAnImageAsPng)
{
    // Unequal sides, so that swapped width and height would show.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG"));

    const Ran added = run({u"add"_qs, u"--type"_qs, u"image/jpeg"_qs}, jpeg);
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const Result<std::optional<Clip>> clip = store().clip(QString::fromUtf8(added.out.trimmed()));
    ASSERT_TRUE(clip.ok() && clip.value());
    EXPECT_EQ(clip.value()->kind, Clip::Kind::image);
    EXPECT_EQ(clip.value()->imageWidth, 7);
    EXPECT_EQ(clip.value()->imageHeight, 5);
    const QByteArray stored = run({u"get"_qs, u"1"_qs}).out;
    // The hex escape ends before the "P", which is no hex digit, so this compares the first four
    // bytes of the PNG signature.
    EXPECT_TRUE(stored.startsWith("\x89PNG")) << "kept as PNG";
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(7, 5));
}

TEST_F(CliTest, pinUnpinAndRemove)
{
    const Clip a = addText(u"a"_qs);
    const Clip b = addText(u"b"_qs);
    const Clip c = addImage(testPng(3, 3));
    // Looked up while the clip still exists, to have the path at hand for the check after its
    // removal.
    const QString imageFile = store().imagePath(c).value();

    ASSERT_EQ(run({u"pin"_qs, u"3"_qs}).status, 0);
    // Without the pin the image, added last, would lead and the row would start "1\tim".
    EXPECT_EQ(run({u"list"_qs}).out.left(4), "1\tte") << "the pinned clip lists first";
    EXPECT_TRUE(store().clip(a.id).value()->pinned);
    ASSERT_EQ(run({u"unpin"_qs, a.id}).status, 0);
    EXPECT_FALSE(store().clip(a.id).value()->pinned);

    // Both positions mean the listing before the first removal: the image and "b".
    ASSERT_EQ(run({u"remove"_qs, u"1"_qs, u"2"_qs}).status, 0);
    // The listing was image, "b", "a". Had the positions been looked up one at a time, 2 would
    // have meant "a" once the image was gone, and "b" would be left.
    const Result<QList<Clip>> left = store().recent(10);
    ASSERT_EQ(left.value().size(), 1);
    EXPECT_EQ(left.value().first().id, a.id);
    EXPECT_FALSE(QFile::exists(imageFile)) << "the image file goes with its clip";
    EXPECT_FALSE(b.id.isEmpty());

    // The first REF is good and the second is not, so the REFs must all be looked up before the
    // first clip is removed.
    const Ran missing = run({u"remove"_qs, a.id, u"5"_qs});
    EXPECT_EQ(missing.status, Commands::refused);
    EXPECT_EQ(store().count().value(), 1) << "nothing is removed when one REF names no clip";
}

TEST_F(CliTest, usageErrorsPrintTheUsageLine)
{
    struct Case {
        const char *name;
        QStringList arguments;
    };
    const Case cases[] = {
        {"unknown_option", {u"list"_qs, u"--colour"_qs}},
        {"option_without_its_value", {u"list"_qs, u"--limit"_qs}},
        {"limit_not_a_number", {u"list"_qs, u"--limit"_qs, u"many"_qs}},
        {"switch_given_a_value", {u"list"_qs, u"--json=yes"_qs}},
        {"too_many_arguments", {u"pin"_qs, u"1"_qs, u"2"_qs}},
        {"missing_argument", {u"get"_qs}},
        {"help_for_no_such_command", {u"help"_qs, u"frobnicate"_qs}},
        {"quick_paste_out_of_range", {u"quick-paste"_qs, u"6"_qs}},
    };
    for (const Case &row : cases) {
        // No instance is passed, so quick-paste 6 must fail on its range before the app is looked
        // for; otherwise the status would be noInstance.
        const Ran ran = run(row.arguments);
        EXPECT_EQ(ran.status, Commands::usageError) << row.name;
        // The leading line break demands a message before the usage line, which names the command
        // that was typed, "help" included.
        EXPECT_TRUE(ran.err.contains(QByteArray("\nUsage: snipwell " + row.arguments.first().toUtf8()))) << row.name << ": "
                                                                                              << ran.err.toStdString();
    }
}

TEST_F(CliTest, helpExplainsEveryCommand)
{
    const Ran overview = run({u"help"_qs});
    ASSERT_EQ(overview.status, 0);
    for (const Commands::Command &command : Commands::all()) {
        // The spaces on both sides keep "paste" from being found inside "quick-paste" or
        // "paste-next".
        EXPECT_TRUE(overview.out.contains(QByteArray("  " + command.name.toUtf8() + ' '))) << command.name.toStdString();
        const Ran one = run({u"help"_qs, command.name});
        EXPECT_EQ(one.status, 0);
        EXPECT_TRUE(one.out.startsWith(QByteArray("Usage: " + command.usage().toUtf8() + '\n'))) << one.out.toStdString();
        EXPECT_EQ(run({command.name, u"--help"_qs}).out, one.out);
    }
}

// Guards against: app verbs that fail silently, or report success, when no app runs.
TEST_F(CliTest, appVerbsGoToTheRunningInstance)
{
    const Clip clip = addText(u"to paste"_qs);
    FakeInstance instance;
    struct Case {
        QStringList arguments;
        QString delivered;
    };
    // What arrives is the verb, a space and the argument, so a verb without one ends in the space.
    // A REF is turned into the stored id first: position 1 and the lower-case id both arrive as
    // clip.id.
    const Case cases[] = {
        {{u"island"_qs}, u"island "_qs},
        {{u"quick-paste"_qs, u"3"_qs}, u"quick-paste 3"_qs},
        {{u"paste-next"_qs}, u"paste-next "_qs},
        {{u"library"_qs}, u"library "_qs},
        {{u"settings"_qs}, u"settings "_qs},
        {{u"copy"_qs, u"1"_qs}, u"copy " + clip.id},
        {{u"paste"_qs, clip.id.toLower()}, u"paste " + clip.id},
    };
    for (const Case &row : cases) {
        // The rows share one instance, and comparing with a list of one also catches a verb
        // delivered twice.
        instance.delivered.clear();
        EXPECT_EQ(run(row.arguments, {}, false, &instance).status, 0) << row.delivered.toStdString();
        EXPECT_EQ(instance.delivered, QStringList{row.delivered});
    }

    instance.delivered.clear();
    EXPECT_EQ(run({u"copy"_qs, u"9"_qs}, {}, false, &instance).status, Commands::refused);
    EXPECT_TRUE(instance.delivered.isEmpty()) << "a REF naming no clip never reaches the app";

    instance.answer = {RunningInstance::Reply::Status::absent, u"Snipwell is not running; start it first"_qs};
    const Ran absent = run({u"island"_qs}, {}, false, &instance);
    EXPECT_EQ(absent.status, Commands::noInstance);
    EXPECT_EQ(absent.err, "snipwell: Snipwell is not running; start it first\n");

    // Here the REF is good and the app itself says no, which ends in the same status as a REF that
    // names no clip.
    instance.answer = {RunningInstance::Reply::Status::refused, u"there is no clip with the id X"_qs};
    EXPECT_EQ(run({u"paste"_qs, u"1"_qs}, {}, false, &instance).status, Commands::refused);
    EXPECT_EQ(run({u"island"_qs}).status, Commands::noInstance) << "no bus at all";
}
