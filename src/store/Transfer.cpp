/*
 * Writes the clip table to a line-based JSON stream and merges such a stream back, over a database
 * connection opened for the transfer. Export takes rowids page by page and turns each row into one
 * object, using SQLite's own type for every value. Import checks the header, gathers readable
 * lines into bounded batches and writes each batch in one transaction, matching clips by a hash
 * computed from their content. Image files lie outside the transaction, so their paths are noted
 * and the files removed if it fails. Retention runs once, after the last batch.
 */
#include "Transfer.h"

#include "ClipRow.h"
#include "core/PrivateFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace {

// Written into the header by the export and demanded by the import, so changing it would shut out
// existing files.
const QString formatName = QStringLiteral("snipwell-export");
const QString imageKey = QStringLiteral("image");
const QString bytesKey = QStringLiteral("base64");
// The eight bytes every PNG file starts with; readClip turns down an image without them.
const QByteArray pngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
// Clips whose ids one export read takes at a time.
constexpr int exportPage = 500;
// An import batch also ends once its lines hold this much, so memory stays bounded.
constexpr qint64 importBatchBytes = 64LL * 1024 * 1024;
// As long as the store waits for another process holding the database.
constexpr int busyTimeoutMs = 5000;

// The table's columns in schema order, read from the database itself.
Result<QList<QByteArray>> clipColumns(Database &database)
{
    return database.read<QList<QByteArray>>([](Connection &connection) -> Result<QList<QByteArray>> {
        Result<Statement> info = connection.prepare(QStringLiteral("PRAGMA table_info(clip)"));
        if (!info)
            return info.error();
        QList<QByteArray> names;
        // Field 1 of a table_info row is the column's name; field 0 is its number.
        const Result<void> walked =
            info.value().forEachRow([&names](const Statement &row) { names.append(row.textAt(1).toUtf8()); });
        if (!walked)
            return walked.error();
        return names;
    });
}

// Makes a column name an SQL identifier. The names passed in come from the table's schema, never
// from a key of an imported line.
QString quoted(const QByteArray &column)
{
    return u'"' + QString::fromUtf8(column) + u'"';
}

// Alias under which the export selects typeof() of a column, so "pinned" comes with "pinned$type".
QByteArray typeColumn(const QByteArray &column)
{
    return column + "$type";
}

// One stored value as JSON, by the type SQLite holds it in.
QJsonValue jsonValue(const Statement &row, const QByteArray &column)
{
    // SQLite types each value, not just each column, so the type is looked up for every row.
    const QString type = row.text(typeColumn(column).constData());
    if (type == u"integer")
        return double(row.integer(column.constData()));
    if (type == u"real")
        return row.text(column.constData()).toDouble();
    if (type == u"text")
        return row.text(column.constData());
    // JSON has no bytes, so a blob is wrapped in an object. That keeps it apart from a text that
    // happens to look like base64, and bindJson can restore it as a blob.
    if (type == u"blob")
        return QJsonObject{{bytesKey, QString::fromLatin1(row.optionalBlob(column.constData()).value_or(QByteArray()).toBase64())}};
    return QJsonValue::Null;
}

// Whether an imported value can be stored as it is: null, a boolean, a number, a text or
// bytes written as {"base64": "..."}.
bool isStorable(const QJsonValue &value)
{
    if (value.isObject()) {
        // Exactly one key is allowed: an object with a second key beside "base64" is refused
        // rather than stored in part.
        const QJsonObject object = value.toObject();
        return object.size() == 1 && object.value(bytesKey).isString();
    }
    return !value.isArray() && !value.isUndefined();
}

// The reverse of jsonValue, for values that have passed isStorable. Anything that is not a
// boolean, number, string or object is bound as NULL.
void bindJson(Statement &statement, int index, const QJsonValue &value)
{
    if (value.isBool()) {
        statement.bind(index, value.toBool());
    } else if (value.isDouble()) {
        const double number = value.toDouble();
        // JSON has a single number type, so whole numbers are told apart here: 1.0 is bound as the
        // integer 1. Others go as text with 17 digits, enough to give the same double again; 0.1
        // becomes "0.10000000000000001".
        if (number == double(qint64(number)))
            statement.bind(index, qint64(number));
        else
            statement.bind(index, QString::number(number, 'g', 17));
    } else if (value.isString()) {
        statement.bind(index, value.toString());
    } else if (value.isObject()) {
        statement.bind(index, QByteArray::fromBase64(value.toObject().value(bytesKey).toString().toLatin1()));
    } else {
        statement.bind(index, nullptr);
    }
}

// Accepts a UUID in upper-case hex with hyphens, the form importFrom also gives to new ids. The id
// becomes the name of the image file, so an id of another form is replaced.
bool isClipId(const QString &id)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return form.match(id).hasMatch();
}

// The export writes SQLite integers as numbers, so a pin arrives as 1 or 0, but true and false are
// taken too. A missing value or a string counts as false.
bool flag(const QJsonValue &value)
{
    return value.isBool() ? value.toBool() : value.toDouble() != 0;
}

// One readable line of an import, checked and with its content hash worked out again (a
// hash in the file is not trusted to name the content).
struct Incoming {
    // The object as read, with the file's own id, hash and dates still in it; importFrom replaces
    // those in a copy before inserting.
    QJsonObject fields;
    QString hash;
    QDateTime createdAt;
    QDateTime lastUsedAt;
    bool pinned = false;
    // Set for image clips only, so importFrom uses it to decide whether there is a file to write.
    std::optional<QByteArray> png;
};

// Checks one line without touching the database. Nullopt means the line is counted as unreadable
// and the import goes on.
std::optional<Incoming> readClip(const QByteArray &line, const QList<QByteArray> &columns)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    Incoming clip;
    clip.fields = document.object();
    const std::optional<Clip::Kind> kind = Clip::kindFromText(clip.fields.value(u"kind").toString());
    const std::optional<QDateTime> createdAt = ClipRow::parseDate(clip.fields.value(u"createdAt").toString());
    const std::optional<QDateTime> lastUsedAt = ClipRow::parseDate(clip.fields.value(u"lastUsedAt").toString());
    // The kind decides which content is required and the dates are needed for merging, so a line
    // missing one of them cannot be used.
    if (!kind || !createdAt || !lastUsedAt)
        return std::nullopt;
    // Only keys that are table columns are checked, since others are not stored. A column the line
    // lacks is no error.
    for (const QByteArray &column : columns) {
        if (clip.fields.contains(QString::fromUtf8(column)) && !isStorable(clip.fields.value(QString::fromUtf8(column))))
            return std::nullopt;
    }
    std::optional<QString> text;
    if (*kind == Clip::Kind::image) {
        const QJsonValue image = clip.fields.value(imageKey);
        if (!image.isString())
            return std::nullopt;
        clip.png = QByteArray::fromBase64(image.toString().toLatin1());
        // Checks the first bytes only; the image is not decoded.
        if (!clip.png->startsWith(pngSignature))
            return std::nullopt;
    } else {
        const QJsonValue value = clip.fields.value(u"text");
        if (!value.isString())
            return std::nullopt;
        text = value.toString();
    }
    // Clip::make is used just for its hash, so an imported clip is compared by the same rule as a
    // new one. The current time passed here is dropped with the rest of the result; the clip's
    // dates are set below.
    clip.hash = Clip::make(*kind, text, std::nullopt, clip.png, std::nullopt, std::nullopt, std::nullopt, false,
                           QDateTime::currentDateTimeUtc())
                    .hash;
    clip.createdAt = *createdAt;
    clip.lastUsedAt = *lastUsedAt;
    clip.pinned = flag(clip.fields.value(u"pinned"));
    return clip;
}

// tooLong is kept apart from end so that the caller can count such a line and carry on with the
// next.
enum class LineRead { line, tooLong, end };

// The next line without its newline. A line past the bound is read to its end but not
// kept; at most the bound plus one byte is ever held.
LineRead nextLine(QIODevice &in, QByteArray &line)
{
    line.clear();
    bool tooLong = false;
    bool any = false;
    for (;;) {
        // An unfinished line that is still kept is at most maxLineBytes long, so room never falls
        // below 2. That matters because readLine takes 0 as no limit. Once the line is too long,
        // the rest is read in pieces of 1 MiB and dropped.
        const qint64 room = tooLong ? 1024 * 1024 : Transfer::maxLineBytes + 2 - line.size();
        const QByteArray chunk = in.readLine(room);
        if (chunk.isEmpty())
            break;
        any = true;
        const bool complete = chunk.endsWith('\n');
        if (!tooLong) {
            line += chunk;
            // The newline does not count: a line of exactly maxLineBytes plus its newline is kept,
            // one byte more is not.
            if (line.size() - (complete ? 1 : 0) > Transfer::maxLineBytes) {
                tooLong = true;
                line.clear();
            }
        }
        if (complete)
            break;
    }
    // Tells the end of the input from a last line without a newline, which is still returned as a
    // line.
    if (!any)
        return LineRead::end;
    if (tooLong)
        return LineRead::tooLong;
    if (line.endsWith('\n'))
        line.chop(1);
    return LineRead::line;
}

// Writes a whole image file or leaves none, replacing a file of the same name. Flushing is part of
// the check, so a full disk shows up here and not after the row has been inserted.
Result<void> writeImage(const QString &path, const QByteArray &png)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, PrivateFiles::filePermissions) ||
        file.write(png) != png.size() || !file.flush()) {
        // Taken before close(), which can reset the file's error.
        const QString reason = file.errorString();
        file.close();
        QFile::remove(path);
        return Error{u"could not write the image file " + path + u": " + reason};
    }
    return {};
}

// A connection of the transfer's own to the store's database, which the store keeps beside
// its blob folder: long reads and batched writes go through it without the store's cache.
Result<std::unique_ptr<Database>> openDatabase(const Store &store)
{
    // The database is looked for in the parent of the blob folder: with blobs in /data/blobs it is
    // /data/snipwell.sqlite. The folder's path must not end in a slash, or path() would give the
    // folder itself.
    return Database::open(QFileInfo(store.blobsDirectory()).path() + u"/snipwell.sqlite", busyTimeoutMs);
}

} // namespace

// Leaves out the clips that retention removed; callers find those in trimmed.
QString Transfer::Imported::summary() const
{
    return QCoreApplication::translate("Transfer", "imported %1 clips, skipped %2 already there, %3 lines not readable")
        .arg(added)
        .arg(alreadyThere)
        .arg(unreadable);
}

// Reads the column names once, writes the header, then walks the table by rowid. An error ends the
// export at once, and the lines already written stay in out.
Result<int> Transfer::exportTo(Store &store, QIODevice &out)
{
    Result<std::unique_ptr<Database>> opened = openDatabase(store);
    if (!opened)
        return opened.error();
    Database &database = *opened.value();
    const Result<QList<QByteArray>> columns = clipColumns(database);
    if (!columns)
        return columns.error();
    QStringList selected;
    // Each column is selected twice, as its value and as its type, under the names jsonValue looks
    // up.
    for (const QByteArray &column : columns.value())
        selected.append(quoted(column) + u", typeof(" + quoted(column) + u") AS " + quoted(typeColumn(column)));
    const QString rowSql = u"SELECT " + selected.join(u", ") + u" FROM clip WHERE rowid = ?";

    const auto writeLine = [&out](const QJsonObject &object) -> Result<void> {
        // Compact JSON escapes line breaks inside strings, so the newline added here is the only
        // one and each object fills exactly one line.
        const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
        if (out.write(line) != line.size())
            return Error{u"could not write the export: " + out.errorString()};
        return {};
    };
    const QJsonObject header{
        {u"format"_qs, formatName},
        {u"version"_qs, formatVersion},
        {u"application"_qs, QStringLiteral("snipwell " SNIPWELL_VERSION)},
        {u"exportedAt"_qs, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
    };
    if (Result<void> written = writeLine(header); !written)
        return written.error();

    // Each clip is read in its own short transaction: the running app keeps saving copies
    // meanwhile, and a clip removed during the export is simply not there any more.
    int exported = 0;
    // The pages continue after the last rowid seen and not at an offset, so clips removed
    // meanwhile cannot make the export skip others. With 1200 clips the pages hold 500, 500 and
    // 200 rowids, and a fourth, empty one ends the loop.
    qint64 after = 0;
    for (;;) {
        const Result<QList<qint64>> page = database.read<QList<qint64>>([&](Connection &connection) -> Result<QList<qint64>> {
            Result<Statement> ids = connection.statement(
                QStringLiteral("SELECT rowid FROM clip WHERE rowid > ? ORDER BY rowid LIMIT ?"), after, exportPage);
            if (!ids)
                return ids.error();
            QList<qint64> rowids;
            const Result<void> walked =
                ids.value().forEachRow([&rowids](const Statement &row) { rowids.append(row.integerAt(0)); });
            if (!walked)
                return walked.error();
            return rowids;
        });
        if (!page)
            return page.error();
        if (page.value().isEmpty())
            return exported;
        // Set before the rows are read, so the walk moves on even if every clip of this page has
        // gone.
        after = page.value().last();
        for (const qint64 rowid : page.value()) {
            const Result<QJsonObject> read = database.read<QJsonObject>([&](Connection &connection) -> Result<QJsonObject> {
                Result<Statement> statement = connection.statement(rowSql, rowid);
                if (!statement)
                    return statement.error();
                const Result<bool> found = statement.value().step();
                if (!found)
                    return found.error();
                QJsonObject object;
                // An empty object stands for a row that no longer exists. A row that is found has
                // at least one column, so the two cannot be confused.
                if (!found.value())
                    return object;
                for (const QByteArray &column : columns.value())
                    object.insert(QString::fromUtf8(column), jsonValue(statement.value(), column));
                return object;
            });
            if (!read)
                return read.error();
            QJsonObject clip = read.value();
            if (clip.isEmpty())
                continue;
            const QString imageFile = clip.value(u"imageFile").toString();
            // The row holds only a file name, so the bytes are added under their own key for
            // readClip to find.
            if (clip.value(u"kind").toString() == u"image" && !imageFile.isEmpty()) {
                // Only a plain name inside the blob folder is ever read.
                QFile image(store.blobsDirectory() + u'/' + QFileInfo(imageFile).fileName());
                if (image.open(QIODevice::ReadOnly))
                    clip.insert(imageKey, QString::fromLatin1(image.readAll().toBase64()));
            }
            if (Result<void> written = writeLine(clip); !written)
                return written.error();
            ++exported;
        }
    }
}

// Merges one batch per transaction. When a later batch fails, the batches already committed stay
// in the history. Importing the same file again is harmless to them, as their content is then
// found by its hash.
Result<Transfer::Imported> Transfer::importFrom(Store &store, QIODevice &in)
{
    QByteArray line;
    LineRead first = nextLine(in, line);
    // Blank lines before the header are skipped. An empty input or a first line that is too long
    // leaves the header empty and so fails the format check.
    while (first == LineRead::line && line.trimmed().isEmpty())
        first = nextLine(in, line);
    const QJsonObject header = first == LineRead::line ? QJsonDocument::fromJson(line).object() : QJsonObject();
    if (header.value(u"format").toString() != formatName)
        return Error{u"this is not a Snipwell export (its first line does not say \"format\": \"snipwell-export\")"_qs};
    if (header.value(u"version").toInt(-1) < 1 || header.value(u"version").toInt() > formatVersion)
        return Error{u"this export is of version " + QString::number(header.value(u"version").toDouble()) +
                     u", which this Snipwell does not read"};

    Result<std::unique_ptr<Database>> opened = openDatabase(store);
    if (!opened)
        return opened.error();
    Database &database = *opened.value();
    const Result<QList<QByteArray>> columns = clipColumns(database);
    if (!columns)
        return columns.error();
    // Worked out here, never taken from the file: a name from outside must not lead out of
    // the blob folder, and a hash from outside must not claim other content.
    const QSet<QString> assigned{u"id"_qs, u"hash"_qs, u"imageFile"_qs, u"createdAt"_qs, u"lastUsedAt"_qs};

    Imported imported;
    bool ended = false;
    while (!ended) {
        QList<Incoming> batch;
        qint64 batchBytes = 0;
        // The size is tested before each line, so a batch may pass the byte bound by its last
        // line: just under 64 MiB can still be followed by one line of up to 64 MiB.
        while (batch.size() < importBatch && batchBytes < importBatchBytes) {
            const LineRead read = nextLine(in, line);
            if (read == LineRead::end) {
                // Leaves only the inner loop. The clips gathered so far are still written before
                // the outer loop stops.
                ended = true;
                break;
            }
            if (read == LineRead::tooLong) {
                ++imported.unreadable;
                continue;
            }
            if (line.trimmed().isEmpty())
                continue;
            std::optional<Incoming> clip = readClip(line, columns.value());
            if (!clip) {
                ++imported.unreadable;
                continue;
            }
            // Only clips that are kept add to the size; unreadable lines take no room in the
            // batch.
            batchBytes += line.size();
            batch.append(std::move(*clip));
        }
        // The inner loop ends without a clip only at the end of the input, so there is nothing
        // left to write.
        if (batch.isEmpty())
            break;

        QStringList written;
        // Counts for this transaction alone, added to the result only after the commit, so a batch
        // that fails is not reported as imported.
        Imported counted;
        const Result<void> committed = database.write<void>([&](Connection &connection) -> Result<void> {
            // Starting afresh keeps counts and paths right if the body is run more than once.
            written.clear();
            counted = {};
            for (const Incoming &clip : batch) {
                // Looked up inside the transaction, so a clip that occurs twice in the file finds
                // its first copy and is merged into it.
                Result<Statement> existing = connection.statement(
                    QStringLiteral("SELECT createdAt, lastUsedAt, pinned FROM clip WHERE hash = ?"), clip.hash);
                if (!existing)
                    return existing.error();
                const Result<bool> found = existing.value().step();
                if (!found)
                    return found.error();
                if (found.value()) {
                    // The later date wins: 1 March here and 5 March in the file give 5 March. A
                    // stored date that cannot be parsed becomes an invalid QDateTime, which sorts
                    // before every valid one, so the incoming date is taken.
                    const QDateTime createdAt =
                        std::max(ClipRow::parseDate(existing.value().text("createdAt")).value_or(QDateTime()), clip.createdAt);
                    const QDateTime lastUsedAt =
                        std::max(ClipRow::parseDate(existing.value().text("lastUsedAt")).value_or(QDateTime()), clip.lastUsedAt);
                    const bool pinned = existing.value().integer("pinned") != 0 || clip.pinned;
                    // Only dates and pin change. The row already here keeps its id, title,
                    // shortcut and other columns.
                    if (Result<void> merged = connection.run(
                            QStringLiteral("UPDATE clip SET createdAt = ?, lastUsedAt = ?, pinned = ? WHERE hash = ?"),
                            ClipRow::formatDate(createdAt), ClipRow::formatDate(lastUsedAt), pinned, clip.hash);
                        !merged)
                        return merged;
                    ++counted.alreadyThere;
                    continue;
                }

                // The id has to be settled before the image path and the imageFile column, since
                // both are made from it. A valid id that is free is kept; otherwise the clip gets
                // a new one.
                QString id = clip.fields.value(u"id").toString();
                const Result<qint64> taken = connection.integer(QStringLiteral("SELECT COUNT(*) FROM clip WHERE id = ?"), id);
                if (!taken)
                    return taken.error();
                if (!isClipId(id) || taken.value() > 0)
                    id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                // A copy, so the batch itself stays as it was read.
                QJsonObject fields = clip.fields;
                // A shortcut belongs to one clip: the one already here keeps it.
                if (const QJsonValue shortcut = fields.value(u"shortcut"); shortcut.isString()) {
                    const Result<qint64> used = connection.integer(
                        QStringLiteral("SELECT COUNT(*) FROM clip WHERE shortcut = ?"), shortcut.toString());
                    if (!used)
                        return used.error();
                    if (used.value() > 0)
                        fields.insert(u"shortcut"_qs, QJsonValue::Null);
                }
                fields.insert(u"id"_qs, id);
                fields.insert(u"hash"_qs, clip.hash);
                fields.insert(u"createdAt"_qs, ClipRow::formatDate(clip.createdAt));
                fields.insert(u"lastUsedAt"_qs, ClipRow::formatDate(clip.lastUsedAt));
                fields.insert(u"imageFile"_qs, clip.png ? QJsonValue(id + u".png") : QJsonValue::Null);

                QStringList names;
                QList<QJsonValue> values;
                // Goes through the table's columns, not the line's keys, so keys the table does
                // not know are dropped. A column the line lacks is left out of the INSERT and
                // takes its default. Names and values grow together and must stay in step.
                for (const QByteArray &column : columns.value()) {
                    const QString name = QString::fromUtf8(column);
                    if (fields.contains(name) || assigned.contains(name)) {
                        names.append(quoted(column));
                        values.append(fields.value(name));
                    }
                }
                // The file comes before the row, so a committed row does not point to an image
                // still to be written. A failed write ends the import, unlike a refused row,
                // because the fault lies with the disk and not the line.
                if (clip.png) {
                    const QString path = store.blobsDirectory() + u'/' + id + u".png";
                    if (Result<void> saved = writeImage(path, *clip.png); !saved)
                        return saved;
                    written.append(path);
                }
                // A line the table refuses (a constraint of a newer schema, say) is counted,
                // not allowed to undo the rest of the batch.
                if (Result<void> saved = connection.execute(QStringLiteral("SAVEPOINT imported_clip")); !saved)
                    return saved;
                // The columns differ from line to line, so the statement is built for each clip,
                // with one mark per name: three names give "?, ?, ?".
                Result<Statement> insert = connection.prepare(u"INSERT INTO clip (" + names.join(u", ") + u") VALUES (" +
                                                              QStringList(names.size(), u"?"_qs).join(u", ") + u')');
                if (!insert)
                    return insert.error();
                for (qsizetype i = 0; i < values.size(); ++i)
                    bindJson(insert.value(), int(i) + 1, values.at(i));
                if (insert.value().run()) {
                    ++counted.added;
                } else {
                    // Undoes this INSERT alone; the clips before it in the batch remain. ROLLBACK
                    // TO leaves the savepoint open, which is why RELEASE follows in both cases.
                    if (Result<void> undone = connection.execute(QStringLiteral("ROLLBACK TO imported_clip")); !undone)
                        return undone;
                    // The last path noted is this clip's own, because it was appended just before
                    // the savepoint.
                    if (clip.png)
                        QFile::remove(written.takeLast());
                    ++counted.unreadable;
                }
                if (Result<void> released = connection.execute(QStringLiteral("RELEASE imported_clip")); !released)
                    return released;
            }
            return {};
        });
        // The database cannot undo files, so the images written for this batch are deleted here.
        // Images of earlier batches belong to committed rows and stay.
        if (!committed) {
            for (const QString &path : written)
                QFile::remove(path);
            return committed.error();
        }
        imported.added += counted.added;
        imported.alreadyThere += counted.alreadyThere;
        imported.unreadable += counted.unreadable;
    }
    // The history keeps to its length as after any other addition.
    Result<QList<Clip>> trimmed = store.setMaxClips(store.maxClips());
    if (!trimmed)
        return trimmed.error();
    imported.trimmed = trimmed.value();
    return imported;
}
