// The second process of the multi-process tests.
//   prefs-set KEY JSON      store one preference (JSON value)
//   prefs-get KEY           print one preference as JSON after picking up other writes
//   add DIR COUNT PREFIX    add COUNT text clips to the store in DIR (0: until killed),
//                           printing "adding" after the first and "added N" at the end
//   hold-write DIR MS       hold the store's database for writing for MS milliseconds,
//                           printing "holding" once the write has begun
#include "core/Prefs.h"
#include "core/Defaults.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

int addClips(const QString &directory, int count, const QString &prefix)
{
    Result<std::unique_ptr<Store>> store = Store::open(directory, 25000);
    if (!store)
        return fail(u"open failed: " + store.error().text);
    int added = 0;
    for (int i = 0; count == 0 || i < count; ++i) {
        const QString text = prefix + u' ' + QString::number(i) + u" lorem ipsum dolor sit amet";
        const Clip clip = Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt,
                                     QStringLiteral("org.example.Helper"), QStringLiteral("Helper"), false,
                                     QDateTime::currentDateTimeUtc());
        const Result<Store::Added> result = store.value()->add(clip, std::nullopt);
        if (!result)
            return fail(u"add failed: " + result.error().text);
        if (++added == 1) {
            std::printf("adding\n");
            std::fflush(stdout);
        }
    }
    std::printf("added %d\n", added);
    return 0;
}

// A writer that keeps the database's write lock, as a long import of another process does
// (with the write-ahead log, readers no longer hold up a capture; only another writer does).
int holdWrite(const QString &directory, int milliseconds)
{
    Result<std::unique_ptr<Database>> database = Database::open(directory + u"/snipwell.sqlite", 5000);
    if (!database)
        return fail(u"open failed: " + database.error().text);
    const Result<void> held = database.value()->write<void>([milliseconds](Connection &connection) -> Result<void> {
        const Result<qint64> rows = connection.integer(QStringLiteral("SELECT COUNT(*) FROM clip"));
        if (!rows)
            return rows.error();
        std::printf("holding\n");
        std::fflush(stdout);
        QThread::msleep(ulong(milliseconds));
        return {};
    });
    return held ? 0 : fail(u"write failed: " + held.error().text);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == u"prefs-set") {
        const QJsonDocument wrapped = QJsonDocument::fromJson(QByteArray("[") + args[2].toUtf8() + ']');
        if (!wrapped.isArray())
            return fail(QStringLiteral("not JSON"));
        Prefs::setValue(args[1], wrapped.array().first().toVariant());
        return 0;
    }
    if (args.size() == 2 && args[0] == u"prefs-get") {
        Prefs::sync();
        const QJsonArray wrapped{QJsonValue::fromVariant(Defaults::shared().value(args[1]))};
        const QByteArray json = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
        std::printf("%s\n", json.mid(1, json.size() - 2).constData());
        return 0;
    }
    if (args.size() == 4 && args[0] == u"add")
        return addClips(args[1], args[2].toInt(), args[3]);
    if (args.size() == 3 && args[0] == u"hold-write")
        return holdWrite(args[1], args[2].toInt());
    return fail(QStringLiteral("usage: prefs-set KEY JSON | prefs-get KEY | add DIR COUNT PREFIX | hold-write DIR MS"));
}
