// The local language model client: only addresses on this computer are used.
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/linux/LocalLanguageModel.h"

#include "FakeChatServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

// The host alone decides: 127.x.x.x, ::1 and localhost in either letter case count, with or
// without a port. A name that merely starts like one of them, such as 127.0.0.1.example, is
// another machine and must not, and neither does 0.0.0.0.
TEST(LocalLanguageModel, onlyLoopbackAddressesCount)
{
    const struct {
        const char *url;
        bool loopback;
    } cases[] = {
        {"http://127.0.0.1:11434/v1", true}, {"http://127.8.9.10/v1", true},       {"http://[::1]:8080/v1", true},
        {"http://localhost:8080/v1", true},  {"http://LocalHost/v1", true},        {"http://10.0.0.2:11434/v1", false},
        {"http://0.0.0.0:11434/v1", false},  {"http://192.168.1.20/v1", false},    {"http://models.example/v1", false},
        {"http://127.0.0.1.example/v1", false}, {"http://localhost.example/v1", false},
    };
    // One loop checks the whole table, so the address is printed to tell which row failed.
    for (const auto &[url, loopback] : cases)
        EXPECT_EQ(LocalLanguageModel::isLoopback(QUrl(QString::fromLatin1(url))), loopback) << url;
}

// Guards against: clip text sent to another machine because the address was edited.
// The settings window asks the same question before it stores an address.
TEST(LocalLanguageModel, refusalSaysWhyAnAddressCannotBeUsed)
{
    const LocalLanguageModel model;
    // No value means the address can be used. It is passed in as an argument, so the preference
    // need not be set first.
    EXPECT_EQ(model.refusal(u"http://localhost:11434/v1"_qs), std::nullopt);
    EXPECT_EQ(model.refusal(u"https://[::1]:8080/v1"_qs), std::nullopt);
    // value_or turns a missing reason into an empty string, so the check fails normally where
    // value() would throw.
    EXPECT_TRUE(model.refusal(u"http://192.168.1.5:11434/v1"_qs).value_or(QString()).contains(u"not on this computer"));
    // The host here is loopback, so only the scheme can be the cause of this refusal.
    EXPECT_TRUE(model.refusal(u"ftp://127.0.0.1/v1"_qs).value_or(QString()).contains(u"not an http address"));
}

// The first address fails on its host and the second on its scheme; for both, isAvailable() and
// respond() must refuse before any network use.
TEST(LocalLanguageModel, anAddressOffThisComputerIsRefusedWithoutConnecting)
{
    LocalLanguageModel model;
    for (const QString &url : {u"http://192.0.2.1:11434/v1"_qs, u"ftp://127.0.0.1/v1"_qs}) {
        // The model already exists when the address changes, so a new value has to take effect
        // without building another one.
        Prefs::setValue(PrefKey::languageModelURL, url);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(model.isAvailable()) << url.toStdString();
        const Result<QString> answer = model.respond(u"instructions"_qs, u"secret clip text"_qs);
        ASSERT_FALSE(answer.ok());
        EXPECT_TRUE(answer.error().text.startsWith(u"the language model address is not")) << answer.error().text.toStdString();
        EXPECT_LT(timer.elapsed(), 100) << "no connection was tried";
    }
    // The preferences are shared between tests, so the address is taken out again for the next
    // one.
    Defaults::shared().remove(PrefKey::languageModelURL);
}

TEST(LocalLanguageModel, answersWithTheChosenModelAndReportsErrors)
{
    // Two models are offered and the second is chosen, so a client that just took the first would
    // be caught.
    FakeChatServer server({u"first-model"_qs, u"second-model"_qs});
    // The added slash checks that an address ending in one still leads to the right endpoints.
    Prefs::setValue(PrefKey::languageModelURL, QString(server.baseUrl() + u'/'));
    Prefs::setValue(PrefKey::languageModelName, u"second-model"_qs);
    server.setReplier([](const QJsonObject &) { return FakeChatServer::answer(u"Title: ok"_qs); });
    LocalLanguageModel model;

    EXPECT_TRUE(model.isAvailable());
    const Result<QString> answer = model.respond(u"be brief"_qs, u"hello"_qs);
    ASSERT_TRUE(answer.ok()) << answer.error().text.toStdString();
    EXPECT_EQ(answer.value(), u"Title: ok"_qs);
    EXPECT_EQ(server.chatRequests().value(0).value(u"model"_qs).toString(), u"second-model"_qs);

    // A status of 200 is not enough: a body that cannot be parsed must become an error too.
    server.setReplier([](const QJsonObject &) { return FakeChatServer::Reply{200, "not json"}; });
    EXPECT_FALSE(model.respond(u"be brief"_qs, u"hello"_qs).ok());
    // This body is valid JSON but its list of choices is empty, a separate case with its own
    // message.
    server.setReplier([](const QJsonObject &) { return FakeChatServer::Reply{200, R"({"choices":[]})"}; });
    const Result<QString> empty = model.respond(u"be brief"_qs, u"hello"_qs);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().text, u"the answer holds no message"_qs);

    server.close(); // nothing listens any more
    // The same model said yes earlier, so availability must be found out anew and not remembered.
    EXPECT_FALSE(model.isAvailable());
    Defaults::shared().remove(PrefKey::languageModelURL);
    Defaults::shared().remove(PrefKey::languageModelName);
}
