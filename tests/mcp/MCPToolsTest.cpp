#include "MCPFixture.h"

#include "TestEnvironment.h"

#include "mcp/MCPTools.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <functional>
#include <sys/stat.h>

namespace {

class MCPToolCalls : public MCPFixture {
protected:
    void SetUp() override
    {
        MCPFixture::SetUp();
        connect();
    }

    Clip addImage(const QSize &size, const std::optional<QString> &ocrText, bool screenshot = false)
    {
        const QByteArray png = testPng(size.width(), size.height());
        const Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, size,
                                     u"org.example.Viewer"_qs, u"Viewer"_qs, screenshot,
                                     QDateTime::currentDateTimeUtc());
        const Clip saved = history().add(clip, png).value().clip;
        if (ocrText) {
            EXPECT_TRUE(history().setOCRText(saved.id, *ocrText).ok());
        }
        return saved;
    }
};

} // namespace


TEST_F(MCPToolCalls, limitsClampToOneThroughFifty)
{
    for (int i = 0; i < 60; ++i)
        addText(u"clip number " + QString::number(i));
    const struct {
        const char *name;
        QJsonValue limit;
        qsizetype listed;
    } cases[] = {
        {"zero", 0, 1}, {"negative", -5, 1}, {"one", 1, 1}, {"fifty_one", 51, 50}, {"thousand", 1000, 50},
        {"text_ignored", u"5"_qs, 10}, {"fraction_ignored", 2.5, 10}, {"absent", QJsonValue(QJsonValue::Undefined), 10},
    };
    for (const auto &c : cases) {
        QJsonObject arguments;
        if (!c.limit.isUndefined())
            arguments.insert(u"limit"_qs, c.limit);
        EXPECT_EQ(listedIds(call(u"recent_clips"_qs, arguments)).size(), c.listed) << c.name;
    }
    EXPECT_EQ(listedIds(call(u"search_clips"_qs, {{u"query"_qs, u"clip"_qs}})).size(), 20);
}

// Guards against: a query of megabytes holding the history for half a minute.
TEST_F(MCPToolCalls, searchQueriesAreBounded)
{
    addText(u"alpha beta"_qs);
    const QString tooLong = u"query is too long (1,000 characters and 32 words at most)."_qs;
    QStringList words;
    for (int i = 0; i < 32; ++i)
        words << u"w" + QString::number(i);
    const struct {
        const char *name;
        QString query;
        bool refused;
    } cases[] = {
        {"thirty_two_words", words.join(u' '), false},
        {"thirty_three_words", words.join(u' ') + u" w32", true},
        {"thousand_characters", QString(1000, u'a'), false},
        {"thousand_and_one_characters", QString(1001, u'a'), true},
        {"thousand_characters_of_two_units_each", QString(1000, u'e') .replace(u'e', u"\U0001F600"_qs), false},
        {"trimmed_before_counting", u"  "_qs + QString(1000, u'a') + u"\t"_qs, false},
        {"three_megabytes", QString(3000000, u'x'), true},
    };
    for (const auto &c : cases) {
        const QJsonObject result = call(u"search_clips"_qs, {{u"query"_qs, c.query}});
        EXPECT_EQ(isError(result), c.refused) << c.name;
        EXPECT_EQ(text(result) == tooLong, c.refused) << c.name;
    }
}

// Guards against: listings that stop at hidden clips, or list a clip twice, now that they
// read the history a page at a time.
TEST_F(MCPToolCalls, listingsReadPastHiddenClipsPageByPage)
{
    QStringList shown;
    for (int i = 0; i < 5; ++i)
        shown.prepend(addText(u"visible note " + QString::number(i)).id);
    for (int i = 0; i < 120; ++i)
        addText(u"vault note " + QString::number(i), u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs);
    EXPECT_EQ(listedIds(call(u"recent_clips"_qs, {{u"limit"_qs, 50}})), shown);
    EXPECT_EQ(listedIds(call(u"search_clips"_qs, {{u"query"_qs, u"note"_qs}, {u"limit"_qs, 50}})), shown);

    // Beyond the 300 newest clips nothing is read.
    for (int i = 0; i < 200; ++i)
        addText(u"vault entry " + QString::number(i), u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs);
    EXPECT_EQ(text(call(u"recent_clips"_qs)), u"No clips found.");
}

TEST_F(MCPToolCalls, kindsMapToTheirFilters)
{
    addText(u"https://example.com/a"_qs);
    addText(u"plain words"_qs);
    addImage(QSize(4, 4), u""_qs);
    addImage(QSize(5, 5), u""_qs, true);
    const QJsonObject recent = json(call(u"recent_clips"_qs));
    QStringList kinds;
    for (const QJsonValue &clip : recent.value(u"clips"_qs).toArray())
        kinds << clip.toObject().value(u"kind"_qs).toString();
    EXPECT_EQ(kinds, (QStringList{u"screenshot"_qs, u"image"_qs, u"text"_qs, u"link"_qs}));
    EXPECT_EQ(listedIds(call(u"recent_clips"_qs, {{u"kind"_qs, u"link"_qs}})).size(), 1);
    EXPECT_EQ(listedIds(call(u"recent_clips"_qs, {{u"kind"_qs, u"image"_qs}})).size(), 2);
    EXPECT_EQ(listedIds(call(u"recent_clips"_qs, {{u"kind"_qs, u"screenshot"_qs}})).size(), 1);
    EXPECT_EQ(listedIds(call(u"recent_clips"_qs, {{u"kind"_qs, 3}})).size(), 4) << "a non-text kind lists all";
}

// Guards against: clips copied in password managers reaching an AI tool by any route.
TEST_F(MCPToolCalls, ignoredAppsAreInvisibleEverywhere)
{
    Prefs::setValue(PrefKey::mcpClipboardWrite, true);
    const Clip hidden = addText(u"vault entry"_qs, u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs);
    const Clip shown = addText(u"vault notes"_qs);
    EXPECT_EQ(listedIds(call(u"search_clips"_qs, {{u"query"_qs, u"vault"_qs}})), QStringList{shown.id});
    EXPECT_EQ(listedIds(call(u"recent_clips"_qs)), QStringList{shown.id});
    for (const QString &tool : {u"get_clip"_qs, u"pin_clip"_qs, u"copy_to_clipboard"_qs})
        EXPECT_EQ(text(call(tool, {{u"id"_qs, hidden.id}})), u"No clip with that id.") << qPrintable(tool);
    EXPECT_FALSE(history().clip(hidden.id).value()->pinned);
    EXPECT_TRUE(m_clipboard.handedOff().isEmpty());
    EXPECT_EQ(text(call(u"get_clip"_qs, {{u"id"_qs, QString(65, u'A')}})), u"No clip with that id.");
}

TEST_F(MCPToolCalls, previewsAreCutAndBlanked)
{
    const Clip long250 = addText(QString(250, u'w'));
    const Clip exact200 = addText(QString(200, u'v'));
    const Clip bare = addText(u"k7x2m9q4w8e1r5t3y6u0i2o4"_qs);
    QMap<QString, QString> previews;
    for (const QJsonValue &clip : json(call(u"recent_clips"_qs)).value(u"clips"_qs).toArray())
        previews.insert(clip[u"id"_qs].toString(), clip[u"preview"_qs].toString());
    EXPECT_EQ(previews.value(long250.id), QString(200, u'w') + u"...");
    EXPECT_EQ(previews.value(exact200.id), QString(200, u'v'));
    EXPECT_EQ(previews.value(bare.id), u"[redacted]");
    EXPECT_EQ(json(call(u"get_clip"_qs, {{u"id"_qs, bare.id}})).value(u"text"_qs), QJsonValue(u"[redacted]"_qs));

    const Clip huge = addText(QString(60000, u'h') + u" tail");
    const QString full = json(call(u"get_clip"_qs, {{u"id"_qs, huge.id}})).value(u"text"_qs).toString();
    EXPECT_EQ(full, QString(50000, u'h') + u"\n[truncated]");
}

TEST_F(MCPToolCalls, searchSeesOnlyWhatBlankingLeaves)
{
    const Clip withKey = addText(u"deploy with ghp_aB3daB3daB3daB3daB3daB3daB3daB3daB3d today"_qs);
    addText(u"unrelated"_qs, u"org.example.Browser"_qs, u"Web Browser"_qs);
    EXPECT_EQ(text(call(u"search_clips"_qs, {{u"query"_qs, u"ghp_aB3d"_qs}})), u"No clips found.");
    EXPECT_EQ(listedIds(call(u"search_clips"_qs, {{u"query"_qs, u"  deploy\t"_qs}})), QStringList{withKey.id});

    // App filter: a part of the name in any case, or the whole id in any case.
    EXPECT_EQ(listedIds(call(u"search_clips"_qs, {{u"query"_qs, u""_qs}, {u"app"_qs, u"browser"_qs}})).size(), 1);
    EXPECT_EQ(listedIds(call(u"search_clips"_qs, {{u"query"_qs, u""_qs}, {u"app"_qs, u"ORG.EXAMPLE.EDITOR"_qs}})),
              QStringList{withKey.id});
    EXPECT_EQ(listedIds(call(u"search_clips"_qs, {{u"query"_qs, u""_qs}, {u"app"_qs, u""_qs}})).size(), 2);
    EXPECT_EQ(text(call(u"search_clips"_qs, {{u"query"_qs, u""_qs}, {u"app"_qs, u"example.edit"_qs}})),
              u"No clips found.");
}

TEST_F(MCPToolCalls, getClipOfImages)
{
    const Clip unread = addImage(QSize(10, 10), std::nullopt);
    const QJsonObject withheld = json(call(u"get_clip"_qs, {{u"id"_qs, unread.id}}));
    EXPECT_EQ(withheld.value(u"image"_qs),
              QJsonValue(u"withheld: Snipwell has not read this image's text yet; try again in a moment"_qs));

    const Clip secret = addImage(QSize(11, 10), u"login password=hunter2"_qs);
    const QJsonObject refused = call(u"get_clip"_qs, {{u"id"_qs, secret.id}});
    EXPECT_EQ(refused.value(u"content"_qs).toArray().size(), 1);
    EXPECT_EQ(json(refused).value(u"image"_qs),
              QJsonValue(u"withheld: it contains text that looks like a password or key"_qs));
    EXPECT_EQ(json(refused).value(u"text_in_image"_qs), QJsonValue(u"login password=[redacted]"_qs));

    const Clip big = addImage(QSize(3000, 2000), u""_qs);
    const QJsonArray content = call(u"get_clip"_qs, {{u"id"_qs, big.id}}).value(u"content"_qs).toArray();
    ASSERT_EQ(content.size(), 2);
    EXPECT_EQ(content[1][u"mimeType"_qs], QJsonValue(u"image/png"_qs));
    const QImage sent = QImage::fromData(QByteArray::fromBase64(content[1][u"data"_qs].toString().toLatin1()), "PNG");
    EXPECT_EQ(sent.size(), QSize(1568, 1045));
    EXPECT_EQ(json(call(u"get_clip"_qs, {{u"id"_qs, big.id}})).value(u"size"_qs), QJsonValue(u"3000x2000"_qs));

    const Clip small = addImage(QSize(1568, 1000), u"words"_qs);
    const QJsonArray asStored = call(u"get_clip"_qs, {{u"id"_qs, small.id}}).value(u"content"_qs).toArray();
    QFile file(history().blobsDirectory() + u'/' + *small.imageFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromBase64(asStored[1][u"data"_qs].toString().toLatin1()), file.readAll());
}

// Guards against: a stored image file swapped for a FIFO or a link to a device hanging the
// server for good, or being read without end, when a tool asks for the image.
TEST_F(MCPToolCalls, imageFilesThatAreNotRegularFilesAreNotRead)
{
    Prefs::setValue(PrefKey::mcpClipboardWrite, true);
    const struct {
        const char *name;
        std::function<bool(const QString &)> replace;
    } cases[] = {
        {"fifo", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"link_to_dev_zero", [](const QString &path) { return QFile::link(u"/dev/zero"_qs, path); }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const Clip clip = addImage(QSize(9, 9), u"words"_qs);
        const QString path = history().blobsDirectory() + u'/' + *clip.imageFile;
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(row.replace(path));

        const QJsonObject got = call(u"get_clip"_qs, {{u"id"_qs, clip.id}});
        EXPECT_FALSE(isError(got));
        EXPECT_EQ(got.value(u"content"_qs).toArray().size(), 1) << "the clip's details, no image";
        EXPECT_EQ(json(got).value(u"size"_qs), QJsonValue(u"9x9"_qs));
        EXPECT_EQ(text(call(u"copy_to_clipboard"_qs, {{u"id"_qs, clip.id}})),
                  u"The image of that clip could not be read, so nothing was put on the clipboard.");
        EXPECT_TRUE(m_clipboard.handedOff().isEmpty());
    }
}

TEST_F(MCPToolCalls, saveClip)
{
    EXPECT_EQ(text(call(u"save_clip"_qs, {{u"text"_qs, u""_qs}})), u"text is empty.");
    EXPECT_EQ(text(call(u"save_clip"_qs, {{u"text"_qs, 5}})), u"text is empty.");
    for (const QString &breaks : {u"\r\n"_qs, u"\n\n\r"_qs})
        EXPECT_EQ(text(call(u"save_clip"_qs, {{u"text"_qs, breaks}})), u"text is empty.");
    EXPECT_EQ(history().count().value(), 0) << "nothing empty was saved";

    const QString saved = text(call(u"save_clip"_qs, {{u"text"_qs, u"word\n\n"_qs}}));
    ASSERT_TRUE(saved.startsWith(u"Saved to Snipwell as clip ")) << qPrintable(saved);
    const QString id = saved.mid(26).chopped(1);
    const Clip clip = *history().clip(id).value();
    EXPECT_EQ(clip.text, u"word"_qs);
    EXPECT_TRUE(clip.fromMCP);
    EXPECT_EQ(clip.sourceName, u"tester (AI tool)"_qs);
    EXPECT_EQ(m_notifier.posted(), 1);
    EXPECT_EQ(text(call(u"save_clip"_qs, {{u"text"_qs, u"word"_qs}})), u"That text is already in Snipwell.");

    // The bound is on UTF-8 bytes: "é" is two of them.
    const QString exact = QString(999998, u'a') + u"é";
    EXPECT_FALSE(isError(call(u"save_clip"_qs, {{u"text"_qs, exact}})));
    EXPECT_EQ(text(call(u"save_clip"_qs, {{u"text"_qs, QString(exact + u'b')}})), u"text is too long (1 MB at most).");
}

TEST_F(MCPToolCalls, pinClipPinsButNeverUnpins)
{
    const Clip clip = addText(u"keep me"_qs);
    EXPECT_EQ(text(call(u"pin_clip"_qs, {{u"id"_qs, clip.id}, {u"pinned"_qs, false}})),
              u"AI tools can pin clips but not unpin them; the user can unpin in Snipwell.");
    EXPECT_FALSE(history().clip(clip.id).value()->pinned);
    EXPECT_EQ(text(call(u"pin_clip"_qs, {{u"id"_qs, clip.id}})), u"Pinned.");
    EXPECT_TRUE(history().clip(clip.id).value()->pinned);
    EXPECT_EQ(text(call(u"pin_clip"_qs, {{u"id"_qs, clip.id}, {u"pinned"_qs, true}})), u"Pinned.");
    EXPECT_EQ(m_notifier.posted(), 2);
    EXPECT_EQ(text(call(u"pin_clip"_qs, {{u"id"_qs, u"NOPE"_qs}})), u"No clip with that id.");
}

TEST_F(MCPToolCalls, copyToClipboardNeedsPermissionAndRefusesSecrets)
{
    const Clip plain = addText(u"paste me\r\n"_qs);
    const Clip secret = addText(u"token: abcdef"_qs);
    const Clip secretImage = addImage(QSize(6, 6), u"AKIAIOSFODNN7EXAMPLE"_qs);
    const Clip unreadImage = addImage(QSize(7, 7), std::nullopt);

    EXPECT_EQ(text(call(u"copy_to_clipboard"_qs, {{u"id"_qs, plain.id}})),
              u"The user has not allowed AI tools to set the clipboard. They can allow it from the Snipwell Settings "
              u"(AI Tools).");
    Prefs::setValue(PrefKey::mcpClipboardWrite, true);
    const QString refusal = u"This clip contains a secret, so AI tools cannot put it on the clipboard. The user can "
                            u"paste it from Snipwell."_qs;
    EXPECT_EQ(text(call(u"copy_to_clipboard"_qs, {{u"id"_qs, secret.id}})), refusal);
    EXPECT_EQ(text(call(u"copy_to_clipboard"_qs, {{u"id"_qs, secretImage.id}})), refusal);
    EXPECT_TRUE(m_clipboard.handedOff().isEmpty());

    EXPECT_EQ(text(call(u"copy_to_clipboard"_qs, {{u"id"_qs, plain.id}})),
              u"On the clipboard. The user can paste it with Ctrl+V.");
    EXPECT_FALSE(isError(call(u"copy_to_clipboard"_qs, {{u"id"_qs, unreadImage.id}})));
    ASSERT_EQ(m_clipboard.handedOff().size(), 2);
    EXPECT_EQ(m_clipboard.handedOff()[0].text, u"paste me");
    EXPECT_EQ(m_clipboard.handedOff()[1].kind, platform::ClipboardContent::Kind::image);
    EXPECT_FALSE(m_clipboard.handedOff()[1].png.isEmpty());

    m_clipboard.failWith(u"there is no X display to put it on."_qs);
    const QJsonObject failed = call(u"copy_to_clipboard"_qs, {{u"id"_qs, plain.id}});
    EXPECT_TRUE(isError(failed));
    EXPECT_EQ(text(failed), u"Snipwell could not set the clipboard: there is no X display to put it on.");
}

TEST_F(MCPToolCalls, summaryFieldsAreBlankedAndAbsentOnesLeftOut)
{
    Clip clip = Clip::make(Clip::Kind::files, u"/home/u/a.txt\n/home/u/notes token=abc.txt"_qs, std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                           QDateTime(QDate(2025, 6, 18), QTime(9, 41, 7), Qt::UTC));
    clip.project = u"snipwell"_qs;
    clip.sourceDetail = QString();
    const Clip saved = history().add(clip, std::nullopt).value().clip;
    const QJsonObject summary = json(call(u"recent_clips"_qs)).value(u"clips"_qs).toArray().first().toObject();
    EXPECT_EQ(summary, QJsonObject({{u"id"_qs, saved.id},
                                    {u"kind"_qs, u"files"_qs},
                                    {u"copied"_qs, u"2025-06-18T09:41:07Z"_qs},
                                    {u"project"_qs, u"snipwell"_qs},
                                    {u"files"_qs, QJsonArray{u"/home/u/a.txt"_qs, u"/home/u/notes token=[redacted]"_qs}}}));
    EXPECT_EQ(json(call(u"get_clip"_qs, {{u"id"_qs, saved.id}})), summary) << "a files clip reads as its summary";
}

// Guards against: save_clip confirming the text of a clip the tool may not see ("already in
// Snipwell"), or copying a hidden secret into a clip the tool can read.
TEST_F(MCPToolCalls, savingTheTextOfAHiddenClipAnswersLikeANewSave)
{
    const Clip hidden = addText(u"correct horse battery staple"_qs, u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs);
    const int before = history().count().value();

    const QString answer = text(call(u"save_clip"_qs, {{u"text"_qs, *hidden.text}}));
    ASSERT_TRUE(answer.startsWith(u"Saved to Snipwell as clip ")) << qPrintable(answer);
    const QString id = answer.mid(26).chopped(1);
    EXPECT_NE(id, hidden.id);
    EXPECT_EQ(id.size(), hidden.id.size()) << "an id like any other";
    EXPECT_EQ(history().count().value(), before) << "no visible copy was stored";
    const Clip after = *history().clip(hidden.id).value();
    EXPECT_EQ(after.lastUsedAt, hidden.lastUsedAt);
    EXPECT_FALSE(after.fromMCP);

    addText(u"visible words"_qs);
    EXPECT_EQ(text(call(u"save_clip"_qs, {{u"text"_qs, u"visible words"_qs}})), u"That text is already in Snipwell.");
}

// Guards against: secrets in the app name, the terminal pane and the project leaving unblanked.
TEST_F(MCPToolCalls, namesInSummariesAreBlanked)
{
    Clip clip = Clip::make(Clip::Kind::text, u"ls"_qs, std::nullopt, std::nullopt, std::nullopt,
                           u"org.example.Term"_qs, u"Term Xk9#mP2$vL7qR4wZ"_qs, false, QDateTime::currentDateTimeUtc());
    clip.sourceDetail = u"cat ~/.netrc password Pl4inNetrcPw"_qs;
    clip.project = u"deploy token=abc123"_qs;
    const Clip saved = history().add(clip, std::nullopt).value().clip;
    const QJsonObject summary = json(call(u"get_clip"_qs, {{u"id"_qs, saved.id}}));
    EXPECT_EQ(summary.value(u"app"_qs), QJsonValue(u"Term [redacted]"_qs));
    EXPECT_EQ(summary.value(u"velvix_pane"_qs), QJsonValue(u"cat ~/.netrc password [redacted]"_qs));
    EXPECT_EQ(summary.value(u"project"_qs), QJsonValue(u"deploy token=[redacted]"_qs));
}
