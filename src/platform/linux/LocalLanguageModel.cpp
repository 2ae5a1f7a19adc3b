/*
 * Gets answers from a chat-completions server on this computer over HTTP. The address in the
 * preferences passes endpoint() before each use, and every request then goes through exchange(),
 * which blocks the caller in an event loop of its own until an answer, the deadline or an abort.
 * respond() asks models() for a name only when the preferences give none. The shared state is
 * m_aborted: nothing here clears it, so after abort() each later exchange fails at once.
 */
#include "LocalLanguageModel.h"

#include "core/Prefs.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

namespace {

// Trailing slashes go first, so that base paths "/v1" and "/v1/" both give "/v1/models".
QUrl below(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString basePath = url.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

} // namespace

LocalLanguageModel::LocalLanguageModel(int answerTimeoutMs) : m_answerTimeoutMs(answerTimeoutMs) {}

bool LocalLanguageModel::isLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    // Parses literal addresses only and looks nothing up: a host name other than localhost gives a
    // null address and is refused, even if it would resolve to this computer.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

Result<QUrl> LocalLanguageModel::endpoint(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return Error{u"the language model address is not an http address: "_qs + address};
    if (!isLoopback(url))
        return Error{u"the language model address is not on this computer: "_qs + url.host()};
    return url;
}

// Applies the same test as respond() but sends nothing, so it says nothing about whether a server
// is running.
std::optional<QString> LocalLanguageModel::refusal(const QString &address) const
{
    const Result<QUrl> url = endpoint(address);
    return url ? std::nullopt : std::optional<QString>(url.error().text);
}

// A null body makes a GET, any other a POST. The network objects are local, so they belong to the
// calling thread and no call shares them with another.
Result<QJsonDocument> LocalLanguageModel::exchange(const QUrl &url, const QByteArray *body, int timeoutMs)
{
    const Error aborted{u"the app is quitting"_qs};
    if (m_aborted)
        return aborted;
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    // A redirect comes back as an ordinary reply with its 3xx status, which the status check below
    // turns into an error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
    // Declared after the manager, so it is destroyed first. The manager is the reply's parent and
    // would otherwise delete it before the unique_ptr does.
    std::unique_ptr<QNetworkReply> reply(body ? network.post(request, *body) : network.get(request));

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer abortCheck; // abort() comes from another thread
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&abortCheck, &QTimer::timeout, &loop, [&] {
        if (m_aborted)
            loop.quit();
    });
    deadline.start(timeoutMs);
    // The flag is polled, so an abort ends the wait within about 50 ms.
    abortCheck.start(50);
    loop.exec();
    // The loop ended without an answer, by abort or by deadline; the flag tells which.
    if (!reply->isFinished()) {
        reply->abort();
        if (m_aborted)
            return aborted;
        return Error{u"no answer within "_qs + QString::number(timeoutMs / 1000.0) + u" s"};
    }
    const QByteArray data = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that no HTTP response came, for instance when nothing listens on the port. An
    // HTTP error status also sets error(), but its body may explain it, so that case goes on.
    if (reply->error() != QNetworkReply::NoError && status == 0)
        return Error{reply->errorString()};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (status != 200) {
        // A missing or mistyped step yields an empty value, not a failure, so any body will do. A
        // 404 with {"error": {"message": "no such model"}} reads "HTTP 404: no such model".
        const QString message = document.object().value(u"error"_qs).toObject().value(u"message"_qs).toString();
        return Error{u"HTTP "_qs + QString::number(status) + (message.isEmpty() ? QString() : u": " + message)};
    }
    // Tested after the status, so that an error page in HTML is reported by its status and not as
    // bad JSON.
    if (parseError.error != QJsonParseError::NoError)
        return Error{u"the answer is not JSON: "_qs + parseError.errorString()};
    return document;
}

Result<QStringList> LocalLanguageModel::models(const QUrl &base)
{
    const Result<QJsonDocument> listing = exchange(below(base, u"/models"_qs), nullptr, listTimeoutMs);
    if (!listing)
        return listing.error();
    QStringList names;
    for (const QJsonValue &model : listing.value().object().value(u"data"_qs).toArray()) {
        const QString id = model.toObject().value(u"id"_qs).toString();
        // Entries without a string id are skipped; an answer without a "data" array gives an empty
        // list, not an error.
        if (!id.isEmpty())
            names.append(id);
    }
    return names;
}

bool LocalLanguageModel::isAvailable()
{
    const Result<QUrl> base = endpoint(Prefs::languageModelURL());
    if (!base)
        return false;
    const Result<QStringList> names = models(base.value());
    return names && !names.value().isEmpty();
}

Result<QString> LocalLanguageModel::respond(const QString &instructions, const QString &prompt)
{
    const Result<QUrl> base = endpoint(Prefs::languageModelURL());
    if (!base)
        return base.error();
    QString model = Prefs::languageModelName();
    // This extra request has its own limit, listTimeoutMs, on top of the answer's.
    if (model.isEmpty()) {
        const Result<QStringList> names = models(base.value());
        if (!names)
            return names.error();
        if (names.value().isEmpty())
            return Error{u"the endpoint lists no model"_qs};
        model = names.value().first();
    }
    // Streaming is off because exchange() parses the body as one JSON document.
    const QJsonObject request{
        {u"model"_qs, model},
        {u"stream"_qs, false},
        {u"messages"_qs, QJsonArray{QJsonObject{{u"role"_qs, u"system"_qs}, {u"content"_qs, instructions}},
                                    QJsonObject{{u"role"_qs, u"user"_qs}, {u"content"_qs, prompt}}}}};
    const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
    const Result<QJsonDocument> answer = exchange(below(base.value(), u"/chat/completions"_qs), &body, m_answerTimeoutMs);
    if (!answer)
        return answer.error();
    // An empty "choices" array or a missing field ends as an undefined value, caught by the string
    // test below.
    const QJsonValue content = answer.value().object().value(u"choices"_qs).toArray().at(0).toObject().value(
        u"message"_qs).toObject().value(u"content"_qs);
    if (!content.isString())
        return Error{u"the answer holds no message"_qs};
    return content.toString();
}
