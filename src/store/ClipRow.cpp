/*
 * Converts between clips and rows of the clip table, including the text form in which dates are
 * stored. read() finds columns by name and decodes one row, or says why it cannot. readAll() steps
 * through a statement, collects the clips and leaves out rows that do not decode, which are logged
 * once each. insert() writes every field of a clip, using the same date and kind texts that read()
 * understands.
 */
#include "ClipRow.h"

#include "core/Log.h"

#include <QSet>

#include <mutex>

namespace {

Error decodingError(const QString &what)
{
    return Error{u"decoding error: " + what};
}

// Reads the fixed-width digits at text[from, from + count); -1 when any is not a digit.
int digits(const QString &text, int from, int count)
{
    // Callers check the text's length first, as the index is not tested here. "045" is built up as
    // 0, 4, 45, so leading zeros do no harm.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Logs a row left out of a fetch, once per row and process: lists are read again and
// again, and the log must not fill with the same line.
void noteSkipped(const QString &id, const Error &error)
{
    static std::mutex mutex;
    static QSet<QString> logged;
    // Rows without an id share one entry, so only the first of them is logged.
    const QString name = id.isEmpty() ? QStringLiteral("(no id)") : id;
    {
        // The lock covers the set only and is released before the log is written, so a slow write
        // does not hold up other readers.
        std::lock_guard lock(mutex);
        if (logged.contains(name))
            return;
        logged.insert(name);
    }
    Log::write(u"skipped clip " + name + u": " + error.text);
}

// The columns a clip is read from, by their place in columnNames.
enum Column {
    // These values index columnNames, so both lists must keep the same order.
    id, kind, text, rtf, imageFile, imageWidth, imageHeight, sourceBundleID, sourceName, createdAt, lastUsedAt,
    pinned, hash, isScreenshot, ocrText, shortcut, title, aiTerms, fromMCP, sourceDetail, project, html,
    isSelection,
};

// Matched to a statement's columns by name once per compiled statement (Statement::columns),
// so any SELECT list works, in any order.
constexpr const char *columnNames[] = {
    "id", "kind", "text", "rtf", "imageFile", "imageWidth", "imageHeight", "sourceBundleID", "sourceName",
    "createdAt", "lastUsedAt", "pinned", "hash", "isScreenshot", "ocrText", "shortcut", "title", "aiTerms",
    "fromMCP", "sourceDetail", "project", "html", "isSelection",
};
// Catches a column added to one list and not the other, but not two names that have changed
// places.
static_assert(std::size(columnNames) == isSelection + 1);

} // namespace

namespace ClipRow {

QString formatDate(const QDateTime &date)
{
    // Hand-formatted: lists decode and encode thousands of dates, and the fixed form
    // needs no locale.
    const QDateTime utc = date.toUTC();
    // Date and time are both taken from the UTC value; mixing in the local one could shift the day
    // near midnight.
    const QDate day = utc.date();
    const QTime time = utc.time();
    char buffer[32];
    // Each field is padded with zeros to a fixed width, so for four-digit years the order of the
    // texts is the order of the times, which sorting and page keys in SQL rely on. 5 March 2024,
    // 7:08:09 and 4 ms becomes "2024-03-05 07:08:09.004".
    const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", day.year(),
                                     day.month(), day.day(), time.hour(), time.minute(), time.second(), time.msec());
    return QString::fromLatin1(buffer, length);
}

std::optional<QDateTime> parseDate(const QString &text)
{
    // 19 characters are a date with whole seconds, 23 one with a point and three digits of
    // milliseconds. The length test also makes the fixed positions read below valid.
    if (text.size() != 19 && text.size() != 23)
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    int msec = 0;
    if (text.size() == 23) {
        if (text[19] != u'.')
            return std::nullopt;
        msec = digits(text, 20, 3);
    }
    // A non-digit in any other field gives -1 as well, which QDate or QTime rejects as out of
    // range. The same check refuses days that do not exist, such as 30 February.
    const int year = digits(text, 0, 4);
    const QDate day(year, digits(text, 5, 2), digits(text, 8, 2));
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2), msec);
    // A year of -1 marks a non-digit; QDate would take it for 1 BC.
    if (year < 0 || !day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

Result<Clip> read(const Statement &row)
{
    // Maps each Column to its place in this statement, so the reads below do not depend on the
    // order of the SELECT list.
    const std::span<const int> at = row.columns(columnNames);
    // These fields have no "absent" state in Clip, so a NULL is reported as an error here instead
    // of turning into a default value that looks real.
    for (const Column required : {id, kind, createdAt, lastUsedAt, pinned, hash, isScreenshot, fromMCP}) {
        if (row.isNullAt(at[required]))
            return decodingError(u"column " + QString::fromLatin1(columnNames[required]) + u" is missing or NULL");
    }
    const QString kindText = row.textAt(at[kind]);
    const std::optional<Clip::Kind> clipKind = Clip::kindFromText(kindText);
    if (!clipKind)
        return decodingError(u"unknown kind \"" + kindText + u'"');
    const std::optional<QDateTime> created = parseDate(row.textAt(at[createdAt]));
    const std::optional<QDateTime> lastUsed = parseDate(row.textAt(at[lastUsedAt]));
    if (!created || !lastUsed)
        return decodingError(QStringLiteral("malformed date"));

    // Keeps NULL apart from 0, so an unknown image size stays absent.
    const auto optionalInt = [&](Column column) -> std::optional<int> {
        const std::optional<qint64> value = row.optionalIntegerAt(at[column]);
        return value ? std::optional<int>(int(*value)) : std::nullopt;
    };
    const auto optionalText = [&](Column column) { return row.optionalTextAt(at[column]); };

    Clip clip;
    clip.id = row.textAt(at[id]);
    clip.kind = *clipKind;
    // Optional texts keep NULL apart from empty. For ocrText the difference has a meaning: absent
    // is not read yet, empty is read with nothing found.
    clip.text = optionalText(text);
    clip.rtf = row.optionalBlobAt(at[rtf]);
    clip.imageFile = optionalText(imageFile);
    clip.imageWidth = optionalInt(imageWidth);
    clip.imageHeight = optionalInt(imageHeight);
    clip.sourceBundleID = optionalText(sourceBundleID);
    clip.sourceName = optionalText(sourceName);
    clip.createdAt = *created;
    clip.lastUsedAt = *lastUsed;
    clip.pinned = row.integerAt(at[pinned]) != 0;
    clip.hash = row.textAt(at[hash]);
    clip.isScreenshot = row.integerAt(at[isScreenshot]) != 0;
    clip.ocrText = optionalText(ocrText);
    clip.shortcut = optionalText(shortcut);
    clip.title = optionalText(title);
    clip.aiTerms = optionalText(aiTerms);
    clip.fromMCP = row.integerAt(at[fromMCP]) != 0;
    clip.sourceDetail = optionalText(sourceDetail);
    clip.project = optionalText(project);
    clip.html = optionalText(html);
    clip.isSelection = row.integerAt(at[isSelection]) != 0;
    return clip;
}

Result<QList<Clip>> readAll(Statement &statement)
{
    QList<Clip> clips;
    for (;;) {
        const Result<bool> row = statement.step();
        // A failed step gives up the whole fetch, including the clips already collected, so a
        // caller does not take part of a list for all of it.
        if (!row)
            return row.error();
        if (!row.value())
            return clips;
        Result<Clip> clip = read(statement);
        if (!clip) {
            // One row that cannot be decoded must not hide the rest of the history. A page may
            // therefore hold fewer clips than its LIMIT even when more rows follow.
            noteSkipped(statement.textAt(statement.columns(columnNames)[id]), clip.error());
            continue;
        }
        clips.append(std::move(clip).value());
    }
}

Result<void> insert(Connection &connection, const Clip &clip)
{
    Result<Statement> statement = connection.prepare(QStringLiteral(
        "INSERT INTO clip (id, kind, text, rtf, imageFile, imageWidth, imageHeight, sourceBundleID, sourceName,"
        " createdAt, lastUsedAt, pinned, hash, isScreenshot, ocrText, shortcut, title, aiTerms, fromMCP,"
        " sourceDetail, project, html, isSelection)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!statement)
        return statement.error();
    // Values are bound by position, so this list must follow the column list above item by item. A
    // new field needs a column name, a placeholder and a value here, as well as its entries in
    // Column and columnNames and a line in read().
    return statement.value()
        .bindAll(clip.id, Clip::kindText(clip.kind), clip.text, clip.rtf, clip.imageFile, clip.imageWidth,
                 clip.imageHeight, clip.sourceBundleID, clip.sourceName, formatDate(clip.createdAt),
                 formatDate(clip.lastUsedAt), clip.pinned, clip.hash, clip.isScreenshot, clip.ocrText,
                 clip.shortcut, clip.title, clip.aiTerms, clip.fromMCP, clip.sourceDetail, clip.project, clip.html,
                 clip.isSelection)
        .run();
}

} // namespace ClipRow
