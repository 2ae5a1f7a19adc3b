// Titles from a local language model: the real client against a chat-completions endpoint
// the test serves on 127.0.0.1.
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "enrich/Summarizer.h"
#include "platform/linux/LocalLanguageModel.h"

#include "FakeChatServer.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a real Summarizer and LocalLanguageModel on a store in a temporary folder, with m_server as
// the endpoint. A test sets the server's replier, hands clips to process() or catchUp(), waits
// with settled(), then compares the stored titles, the requests received and the log.
class SummarizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Preferences are shared by the whole process, so the switch and the model name go back to
        // their defaults in case an earlier test has set them.
        Defaults::shared().remove(PrefKey::appleIntelligence);
        Defaults::shared().remove(PrefKey::languageModelName);
        Prefs::setValue(PrefKey::languageModelURL, m_server.baseUrl());
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        m_summarizer = std::make_unique<Summarizer>(*m_store, m_model);
        m_server.setReplier([](const QJsonObject &) {
            return FakeChatServer::answer(u"Title: Quarterly report notes\nKeywords: finance, q3, budget"_qs);
        });
        // Comes last, so that nothing logged while the store is opened counts in tests that
        // compare the whole log.
        clearLog();
    }

    void TearDown() override
    {
        // The summarizer goes first, while the store, the model and the address it works with are
        // all still there.
        m_summarizer.reset();
        Defaults::shared().remove(PrefKey::languageModelURL);
    }

    // Returns the clip as it was made. A title given later reaches the store and not this copy,
    // which is why the tests read it back through stored().
    Clip addText(const QString &text)
    {
        const Clip clip = Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                     std::nullopt, false, QDateTime::currentDateTimeUtc());
        EXPECT_TRUE(m_store->add(clip, std::nullopt).ok());
        return clip;
    }

    Clip stored(const Clip &clip) { return *m_store->clip(clip.id).value(); }

    // Waits until the summarizer has nothing queued or running.
    bool settled(int timeoutMs = 10000)
    {
        // Both conditions are needed: the clip being described has already left pending(), so an
        // empty queue alone would be reported while the last one is still running.
        return waitUntil([&] { return !m_summarizer->isRunning() && m_summarizer->pending().isEmpty(); }, timeoutMs);
    }

    FakeChatServer m_server;
    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    // Milliseconds to wait for an answer; the "no answer within 2 s" messages and the delays
    // chosen in the tests below depend on it.
    LocalLanguageModel m_model{2000};
    // Declared after the store and the model it refers to, so it is destroyed before them even
    // without TearDown.
    std::unique_ptr<Summarizer> m_summarizer;
};

} // namespace

TEST_F(SummarizerTest, textsFrom120CharactersAreTitled)
{
    const Clip short119 = addText(QString(119, u'a'));
    const Clip long120 = addText(QString(120, u'b'));
    m_summarizer->process(short119);
    m_summarizer->process(long120);
    ASSERT_TRUE(settled());

    EXPECT_EQ(stored(short119).title, std::nullopt);
    EXPECT_EQ(stored(long120).title, u"Quarterly report notes"_qs);
    EXPECT_EQ(stored(long120).aiTerms, u"finance, q3, budget"_qs);
    ASSERT_EQ(m_server.chatRequests().size(), 1);
    const QJsonArray messages = m_server.chatRequests()[0].value(u"messages"_qs).toArray();
    EXPECT_EQ(messages[0].toObject().value(u"content"_qs).toString(), Summarizer::instructions);
    EXPECT_EQ(messages[1].toObject().value(u"content"_qs).toString(), u"Clipboard text:\n"_qs + QString(120, u'b'));
    EXPECT_EQ(m_server.chatRequests()[0].value(u"model"_qs).toString(), u"tiny-model"_qs)
        << "the first model listed when none is chosen";
    // The whole log is compared, so this also shows that the text that was too short is passed
    // over without a line.
    EXPECT_EQ(logMessages(), QStringList{u"language model: titled text, 120 chars"_qs});

    // Read again from the store so that the clip handed over carries its title; long120 itself was
    // made before there was one.
    m_summarizer->process(stored(long120));
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_server.chatRequests().size(), 1) << "a titled clip is done for good";
}

TEST_F(SummarizerTest, anImageIsTitledOnceItsTextIsRead)
{
    const QByteArray png = testPng(30, 20);
    Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, QSize(30, 20), std::nullopt,
                            std::nullopt, false, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(m_store->add(image, png).ok());

    m_summarizer->process(image); // not read yet
    // Set but empty, unlike the unset text of the call above: the image has been read and held no
    // text. Neither state may lead to a request.
    image.ocrText = QString();
    m_summarizer->process(image); // read, nothing found
    ASSERT_TRUE(settled());
    EXPECT_TRUE(m_server.chatRequests().isEmpty());

    // Set in the store and then on the local clip, which does not follow the store. The text has
    // 24 characters, so the minimum of 120 for copied text does not apply to text read from an
    // image.
    ASSERT_TRUE(m_store->setOCRText(image.id, u"Invoice 2291 due 1 March"_qs).ok());
    image.ocrText = u"Invoice 2291 due 1 March"_qs;
    m_summarizer->process(image);
    ASSERT_TRUE(settled());
    ASSERT_EQ(m_server.chatRequests().size(), 1);
    EXPECT_EQ(m_server.chatRequests()[0].value(u"messages"_qs).toArray()[1].toObject().value(u"content"_qs).toString(),
              u"Text found in an image:\nInvoice 2291 due 1 March"_qs);
    EXPECT_EQ(stored(image).title, u"Quarterly report notes"_qs);
}

TEST(SummarizerParse, repliesTheModelMayWrite)
{
    // An unlabelled line may serve as the title, but not one this long: it is dropped altogether,
    // whereas a labelled title of 95 characters is cut to 80.
    const QString hundred(100, u'x');
    const QString longTitle(95, u't');
    // What the rows pin down: labels match in any case, the last of several equal labels wins,
    // quotes and asterisks around a title are removed, and keywords end at 300 characters. A
    // missing title does not cost the reply its keywords.
    const struct {
        QString reply;
        Summarizer::Description expected;
    } cases[] = {
        {u"Title: Shopping list\nKeywords: milk, eggs"_qs, {u"Shopping list"_qs, u"milk, eggs"_qs}},
        {u"  TITLE:  \"**Release notes**\"  \n\nkeywords:\tv2, changelog  "_qs, {u"Release notes"_qs, u"v2, changelog"_qs}},
        {u"Title: first\nTitle: second\nKeywords: a\nKeywords: b"_qs, {u"second"_qs, u"b"_qs}},
        // Asterisks before the label: not a title line; the fallback keeps the label.
        {u"**Title:** Server log excerpt\nKeywords: nginx"_qs, {u"Title:** Server log excerpt"_qs, u"nginx"_qs}},
        {u"## \"Single title line\""_qs, {u"Single title line"_qs, QString()}},
        {hundred, {QString(), QString()}},
        {u"Keywords: only keywords"_qs, {QString(), u"only keywords"_qs}},
        {u"Title: "_qs + longTitle, {QString(80, u't'), QString()}},
        {u"Keywords: "_qs + QString(400, u'k'), {QString(), QString(300, u'k')}},
        {QString(), {QString(), QString()}},
    };
    for (const auto &[reply, expected] : cases)
        EXPECT_EQ(Summarizer::parse(reply), expected) << reply.toStdString();
}

// Guards against: a model that could not be reached (wrong model name, crash, timeout)
// marking clips as described for good, and one log line per clip while it is down.
TEST_F(SummarizerTest, withoutAnAnswerClipsStayUntitledForTheNextCatchUp)
{
    // Two HTTP errors and an answer sent after 3 s, past the client's 2 s. The late one holds a
    // usable title, which must not be stored.
    const struct {
        const char *name;
        FakeChatServer::Reply reply;
        const char *logged;
    } cases[] = {
        {"wrong_model_name", {404, R"({"error":{"message":"model 'tiny' not found"}})", 0},
         "language model: no description (HTTP 404: model 'tiny' not found)"},
        {"server_error", {500, R"({"error":{"message":"model crashed"}})", 0},
         "language model: no description (HTTP 500: model crashed)"},
        {"timeout", FakeChatServer::answer(u"Title: late"_qs, 3000), "language model: no description (no answer within 2 s)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.setReplier([&c](const QJsonObject &) { return c.reply; });
        clearLog();
        // The digit keeps the two texts of a row apart, and the case name those of different rows.
        const Clip first = addText(QString(200, u'1') + QString::fromLatin1(c.name));
        const Clip second = addText(QString(200, u'2') + QString::fromLatin1(c.name));
        m_summarizer->process(first);
        m_summarizer->process(second);
        // Leaves room for both clips to run into the 2 s limit one after the other, 4 s in all.
        ASSERT_TRUE(settled(10000));
        EXPECT_EQ(stored(first).title, std::nullopt);
        EXPECT_EQ(stored(second).title, std::nullopt);
        EXPECT_EQ(logMessages(), QStringList{QString::fromUtf8(c.logged)}) << "once per cause, not once per clip";

        m_server.setReplier([](const QJsonObject &) { return FakeChatServer::answer(u"Title: Back again"_qs); });
        // No clip is passed: catch-up has to find both in the store by their missing titles. Those
        // of earlier rows were titled at the end of their own pass, so they do not come up again.
        m_summarizer->catchUp();
        // Waits for the titles before settled(), which would also hold if catch-up had not queued
        // anything yet.
        ASSERT_TRUE(waitUntil([&] { return stored(first).title && stored(second).title; }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(stored(first).title, u"Back again"_qs) << "the next catch-up describes it";
    }
}

// Guards against: a refusal taken for a failure and asked again at every launch.
TEST_F(SummarizerTest, aRefusalIsAnAnswer)
{
    m_server.setReplier([](const QJsonObject &) { return FakeChatServer::answer(QString()); });
    const Clip clip = addText(QString(200, u'r'));
    m_summarizer->process(clip);
    ASSERT_TRUE(settled());
    // An empty title is not the same as none: std::nullopt means the clip is still to be
    // described, an empty string that the model was asked and had nothing to say.
    EXPECT_EQ(stored(clip).title, QString()) << "done for good, with nothing to add";
    EXPECT_EQ(logMessages(), QStringList{u"language model: nothing to add for text, 200 chars"_qs});
}

// Guards against: a length counted in UTF-16 units, so that a text of emoji is eligible when
// saved but not at catch-up, and a prompt cut in the middle of a character.
TEST_F(SummarizerTest, lengthsCountUserPerceivedCharacters)
{
    // One character to the reader but two UTF-16 units. The first text has 60 + 30 = 90 characters
    // in 120 units, so counting units would wrongly accept it; the second has 90 + 30 = 120
    // characters in 150 units.
    const QString emoji = u"😀"_qs;
    const Clip ninetyWithEmoji = addText(QString(60, u'n') + emoji.repeated(30)); // 120 UTF-16 units
    const Clip hundredTwentyWithEmoji = addText(QString(90, u'h') + emoji.repeated(30));
    EXPECT_FALSE(Summarizer::eligible(ninetyWithEmoji));
    EXPECT_TRUE(Summarizer::eligible(hundredTwentyWithEmoji));

    // One character too long: 2,999 letters and two emoji make 3,001. The cut must keep the first
    // emoji whole, giving 3,001 units; a cut at 3,000 units would leave half of it.
    const QString text = QString(Summarizer::inputLimit - 1, u'c') + emoji.repeated(2);
    const Clip cut = addText(text);
    m_summarizer->process(ninetyWithEmoji);
    m_summarizer->process(cut);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stored(ninetyWithEmoji).title, std::nullopt);
    // The text of 90 characters sent nothing, so the one request is that of the long text.
    ASSERT_EQ(m_server.chatRequests().size(), 1);
    const QString prompt =
        m_server.chatRequests()[0].value(u"messages"_qs).toArray()[1].toObject().value(u"content"_qs).toString();
    EXPECT_EQ(prompt, u"Clipboard text:\n"_qs + QString(Summarizer::inputLimit - 1, u'c') + emoji)
        << "3,000 characters, the last one whole";
}

TEST_F(SummarizerTest, aSlowEndpointTimesOut)
{
    // Twice the client's limit, so the wait has to end by the timeout and not by the answer.
    m_server.setReplier([](const QJsonObject &) { return FakeChatServer::answer(u"Title: late"_qs, 4000); });
    const Clip clip = addText(QString(200, u's'));
    m_summarizer->process(clip);
    ASSERT_TRUE(settled(8000));
    EXPECT_EQ(stored(clip).title, std::nullopt);
    EXPECT_TRUE(logMessages().contains(u"language model: no description (no answer within 2 s)"_qs))
        << logMessages().join(u'\n').toStdString();
}

TEST_F(SummarizerTest, quittingCutsADescriptionShortAndLeavesTheClipUntitled)
{
    // Just under the 2 s limit: the timeout cannot be what ends the request, and waiting for the
    // answer would take longer than the second allowed below.
    m_server.setReplier([](const QJsonObject &) { return FakeChatServer::answer(u"Title: too late"_qs, 1800); });
    const Clip clip = addText(QString(200, u'q'));
    m_summarizer->process(clip);
    // The request must have reached the server first; otherwise the summarizer might be destroyed
    // with nothing under way and the test would show nothing.
    ASSERT_TRUE(waitUntil([&] { return m_server.chatRequests().size() == 1; }));
    QElapsedTimer quitting;
    quitting.start();
    // Stands for quitting: the destructor has to abandon the running request. The store stays
    // open, so the clip can still be read afterwards.
    m_summarizer.reset();
    EXPECT_LT(quitting.elapsed(), 1000) << "the model's answer was not waited for";
    EXPECT_EQ(stored(clip).title, std::nullopt) << "described at the next launch";
    EXPECT_TRUE(logMessages().isEmpty()) << logMessages().join(u'\n').toStdString();
}

TEST_F(SummarizerTest, clipsAreDescribedOneAtATimeInQueueOrder)
{
    m_server.setReplier([](const QJsonObject &request) {
        const QString prompt = request.value(u"messages"_qs).toArray()[1].toObject().value(u"content"_qs).toString();
        // "Clipboard text:\n" is 16 characters long, so this picks the first five of the clip,
        // "first" or "secnd", and each title shows which prompt it answers. The delay of 150 ms
        // keeps a request open long enough for a second one sent meanwhile to raise mostAtOnce()
        // to 2.
        return FakeChatServer::answer(u"Title: about "_qs + prompt.mid(16, 5), 150);
    });
    const Clip first = addText(u"first"_qs + QString(150, u'.'));
    const Clip second = addText(u"secnd"_qs + QString(150, u'.'));
    m_summarizer->process(first);
    m_summarizer->process(second);
    // Checked before any waiting: the first clip is already running and no longer counted as
    // pending.
    EXPECT_EQ(m_summarizer->pending(), QStringList{second.id}) << "the second waits for the first";
    ASSERT_TRUE(settled());

    EXPECT_EQ(m_server.mostAtOnce(), 1);
    // 5 + 150 characters each.
    EXPECT_EQ(logMessages(), QStringList({u"language model: titled text, 155 chars"_qs,
                                          u"language model: titled text, 155 chars"_qs}));
    EXPECT_EQ(stored(first).title, u"about first"_qs);
    EXPECT_EQ(stored(second).title, u"about secnd"_qs);
}

TEST_F(SummarizerTest, switchedOffOrUnavailableDescribesNothing)
{
    const Clip clip = addText(QString(200, u'o'));
    Prefs::setValue(PrefKey::appleIntelligence, false);
    m_summarizer->process(clip);
    m_summarizer->catchUp();
    ASSERT_TRUE(settled());
    // Switched on again so that the second half depends on the endpoint alone.
    Prefs::setValue(PrefKey::appleIntelligence, true);

    // This endpoint answers but lists no models, so there is none to ask. Both servers are checked
    // below: a request to m_server would mean that the new address was not taken up.
    FakeChatServer noModels(QStringList{});
    Prefs::setValue(PrefKey::languageModelURL, noModels.baseUrl());
    m_summarizer->process(clip);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stored(clip).title, std::nullopt);
    EXPECT_TRUE(m_server.chatRequests().isEmpty());
    EXPECT_TRUE(noModels.chatRequests().isEmpty());
    EXPECT_TRUE(logMessages().isEmpty()) << logMessages().join(u'\n').toStdString();
}

TEST_F(SummarizerTest, catchUpDescribesOlderClipsAndLogsAvailability)
{
    // Two texts long enough and one too short, all stored without process(), as if left from an
    // earlier run; the count in the log must leave out the short one.
    addText(QString(150, u'c'));
    addText(QString(160, u'd'));
    addText(u"short"_qs);
    m_summarizer->logAvailability();
    m_summarizer->catchUp();
    ASSERT_TRUE(waitUntil([&] { return m_server.chatRequests().size() == 2; }));
    ASSERT_TRUE(settled());
    // Just the first two lines are compared, since the lines about the titles follow them.
    EXPECT_EQ(logMessages().mid(0, 2), QStringList({u"language model: available"_qs,
                                                   u"language model: describing 2 older clip(s)"_qs}));
}
