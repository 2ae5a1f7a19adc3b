#include "BenchCorpus.h"

#include "store/ClipRow.h"
#include "store/Schema.h"

#include <QDir>

namespace {

// A vocabulary with the long tail of real writing: a few hundred everyday words, then
// thousands of made-up rarer ones, drawn with Zipf's law so that common words are common.
const QStringList vocabulary = [] {
    const char *common[] = {
        "the", "and", "to", "of", "a", "in", "is", "for", "on", "with", "that", "this", "it", "be", "at", "by",
        "from", "we", "should", "will", "can", "not", "server", "config", "request", "response", "error", "report",
        "meeting", "deploy", "branch", "commit", "review", "service", "database", "query", "user", "token", "cache",
        "build", "release", "version", "update", "customer", "invoice", "budget", "design", "window", "clipboard",
        "search", "result", "function", "return", "failed", "timeout", "network", "project", "folder", "file",
        "café", "naïve", "résumé", "Zürich", "Ångström"};
    const char *syllables[] = {"ka", "lo", "mi", "ner", "sta", "vel", "tor", "qui", "zen", "dra", "fo", "lu",
                               "pex", "ri", "son", "tal", "um", "vo", "wex", "yar"};
    QStringList words;
    for (const char *word : common)
        words << QString::fromUtf8(word);
    std::mt19937 random(1);
    while (words.size() < 6000) {
        QString word;
        for (int n = std::uniform_int_distribution<int>(2, 4)(random); n > 0; --n)
            word += QLatin1String(syllables[random() % std::size(syllables)]);
        words << word;
    }
    return words;
}();

// Zipf's law over the vocabulary's ranks: cumulative weights for a binary search.
const std::vector<double> zipfCumulative = [] {
    std::vector<double> cumulative;
    double total = 0;
    for (qsizetype rank = 1; rank <= vocabulary.size(); ++rank)
        cumulative.push_back(total += 1.0 / double(rank));
    return cumulative;
}();

const QStringList apps = [] {
    QStringList list;
    for (int i = 0; i < 40; ++i)
        list << u"org.example.App" + QString::number(i);
    return list;
}();

} // namespace

QString BenchCorpus::words(int minimumLength)
{
    QString text;
    while (text.size() < minimumLength) {
        if (!text.isEmpty())
            text += between(0, 12) == 0 ? u'\n' : u' ';
        const double draw = std::uniform_real_distribution<double>(0, zipfCumulative.back())(m_random);
        const auto rank = std::lower_bound(zipfCumulative.begin(), zipfCumulative.end(), draw) - zipfCumulative.begin();
        text += vocabulary[qsizetype(rank)];
        if (between(0, 20) == 0)
            text += QString::number(between(0, 99999));
    }
    return text;
}

QString BenchCorpus::text()
{
    switch (between(0, 9)) {
    case 0:
        return u"https://example.com/" + words(10).replace(u' ', u'/').replace(u'\n', u'/');
    case 1:
        return u"git commit -m \"" + words(20) + u'"';
    default:
        break;
    }
    if (between(0, 399) == 0)
        return words(between(20000, 60000));
    // Mostly short, with a tail toward 400 characters.
    const int length = between(0, 3) == 0 ? between(120, 400) : between(20, 120);
    return words(length);
}

Clip BenchCorpus::clip(const QDateTime &when)
{
    const QString app = apps[between(0, int(apps.size()) - 1)];
    Clip clip = Clip::make(Clip::Kind::text, text() + u' ' + QString::number(m_random()), std::nullopt, std::nullopt,
                           std::nullopt, app, app.section(u'.', -1), false, when);
    if (between(0, 4) == 0)
        clip.project = u"project" + QString::number(between(0, 11));
    return clip;
}

QString BenchCorpus::searchLetter()
{
    return QStringLiteral("t");
}

QString BenchCorpus::searchTwoLetters()
{
    return QStringLiteral("re");
}

QString BenchCorpus::searchWords()
{
    // Word starts of two words of middling frequency (ranks 120 and 400).
    return vocabulary[120].left(4) + u' ' + vocabulary[400].left(4);
}

QByteArray BenchCorpus::tinyPng()
{
    static const char bytes[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01"
                                "\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41"
                                "\x54\x78\x9c\x63\xf8\xdf\xc0\x00\x00\x04\x01\x01\x80\xc5\x2a\x18\x5d\x00\x00\x00"
                                "\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    return QByteArray(bytes, sizeof bytes - 1);
}

Result<void> BenchCorpus::fill(const QString &folder, int count, quint32 seed,
                               const std::function<void(Clip &, int index)> &adjust, int schemaSteps)
{
    if (schemaSteps < 0) {
        Result<std::unique_ptr<Store>> created = Store::open(folder, 25000);
        if (!created)
            return created.error();
    } else if (!QDir().mkpath(folder + u"/blobs")) {
        return Error{u"cannot make " + folder + u"/blobs"};
    }
    Result<std::unique_ptr<Database>> database = Database::open(folder + u"/snipwell.sqlite", 5000);
    if (!database)
        return database.error();
    if (schemaSteps >= 0) {
        if (Result<void> made = database.value()->migrate(Schema::migrations().mid(0, schemaSteps)); !made)
            return made;
    }
    BenchCorpus corpus(seed);
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-count - 10);
    return database.value()->write<void>([&](Connection &connection) -> Result<void> {
        for (int i = 0; i < count; ++i) {
            Clip clip = corpus.clip(start.addSecs(i));
            if (adjust)
                adjust(clip, i);
            if (Result<void> inserted = ClipRow::insert(connection, clip); !inserted)
                return inserted;
        }
        return {};
    });
}
