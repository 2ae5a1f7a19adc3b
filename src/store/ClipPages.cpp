/*
 * Reads one listing in pages, either from a row's key or from an offset, and counts its rows. The
 * constructor turns the query into SQL conditions and, when there are words, a full-text pattern.
 * Without a pattern the public reads go through rows() and countWhere(), which build plain SQL;
 * with one they go through found() and foundCount(), which use WordSearch. Pages read backwards
 * are reversed before they are returned, so callers get list order either way.
 */
#include "ClipPages.h"

#include "ClipRow.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Both %1 markers are filled by the one arg() call, so the text and the recognised text are cut at
// the same length.
const QString previewColumns = QStringLiteral(
    "clip.id, clip.kind, substr(clip.text, 1, %1) AS text, clip.imageFile, clip.imageWidth, clip.imageHeight,"
    " clip.sourceBundleID, clip.sourceName, clip.createdAt, clip.lastUsedAt, clip.pinned, clip.hash,"
    " clip.isScreenshot, substr(clip.ocrText, 1, %1) AS ocrText, clip.shortcut, clip.title, clip.aiTerms, clip.fromMCP,"
    " clip.sourceDetail, clip.project").arg(ClipPages::previewLength);

// The two orders must stay exact opposites, and must agree with ListKey::precedes() and the two
// key conditions below. A change to one without the others would make pages repeat or miss rows.
const QString listOrder = QStringLiteral(" ORDER BY clip.pinned DESC, clip.lastUsedAt DESC, clip.id DESC");
const QString reverseOrder = QStringLiteral(" ORDER BY clip.pinned ASC, clip.lastUsedAt ASC, clip.id ASC");
// Row values compare from left to right, as the sort does. Under the descending order the rows
// after a key are the smaller ones: after a pinned key (1, ...) come older pinned rows and then
// all the unpinned ones, whose first value is 0.
const QString keyBelow = QStringLiteral("(clip.pinned, clip.lastUsedAt, clip.id) < (?, ?, ?)");
const QString keyAbove = QStringLiteral("(clip.pinned, clip.lastUsedAt, clip.id) > (?, ?, ?)");

// The same test as the links filter's SQL (LIKE ignores ASCII case).
bool isListedLink(const Clip &clip)
{
    // The text is not trimmed here, so a leading blank keeps a clip out of the links filter
    // although Clip::isLink() allows it.
    const QString text = clip.text.value_or(QString());
    return clip.kind == Clip::Kind::text &&
           (text.startsWith(u"http://", Qt::CaseInsensitive) || text.startsWith(u"https://", Qt::CaseInsensitive)) &&
           !text.contains(u' ') && !text.contains(u'\n');
}

} // namespace

ListKey ListKey::of(const Clip &clip)
{
    return {clip.pinned, clip.lastUsedAt, clip.id};
}

bool ListKey::precedes(const ListKey &other) const
{
    // A later field decides only when the earlier ones are equal; the id, compared last, settles
    // clips used in the same millisecond.
    if (pinned != other.pinned)
        return pinned;
    if (lastUsedAt != other.lastUsedAt)
        return lastUsedAt > other.lastUsedAt;
    return id > other.id;
}

ClipPages::ClipPages(Store &store, const Store::Query &query)
    : m_store(&store), m_query(query), m_pattern(Store::wordPattern(query.search)),
      m_listing(Store::listing(query, true))
{
    // Pages always list pinned clips first.
    m_listing.pinnedFirst = true;
    // Values stay as placeholders in the conditions, so each statement built from them must call
    // bindQuery() before it binds anything else.
    if (!m_listing.conditions.isEmpty())
        m_conditions = u" WHERE " + m_listing.conditions.join(u" AND ");
}

std::optional<bool> ClipPages::lists(const Clip &clip) const
{
    // The row alone cannot answer for a word search, so the caller has to ask the database, for
    // example through listed().
    if (m_pattern)
        return std::nullopt;
    // Both sides are optional: a clip without a source app differs from any app asked for and is
    // not listed.
    if (m_query.app && clip.sourceBundleID != m_query.app)
        return false;
    if (m_query.project && clip.project != m_query.project)
        return false;
    using Filter = Store::Query::Filter;
    switch (m_query.filter) {
    case Filter::all:
        return true;
    case Filter::pinned:
        return clip.pinned;
    case Filter::text:
        return clip.kind == Clip::Kind::text;
    case Filter::links:
        return isListedLink(clip);
    case Filter::images:
        return clip.kind == Clip::Kind::image;
    case Filter::screenshots:
        return clip.isScreenshot;
    case Filter::files:
        return clip.kind == Clip::Kind::files;
    case Filter::selections:
        return clip.isSelection;
    }
    Q_UNREACHABLE();
}

void ClipPages::bindQuery(Statement &statement, int &parameter) const
{
    for (const QString &value : m_listing.values)
        statement.bind(++parameter, value);
}

WordSearch::Key ClipPages::searchKey(const ListKey &key)
{
    return {key.pinned, ClipRow::formatDate(key.lastUsedAt), key.id, 0};
}

Result<QList<Clip>> ClipPages::found(const WordSearch::Range &range, bool fromEnd, int offset, int limit) const
{
    Result<QList<Clip>> clips =
        m_store->m_database->read<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
            WordSearch search(connection, m_listing, *m_pattern, m_store->searchLimits());
            // The search yields row ids from the chosen end of the range, so the skipped ones must
            // be fetched too. For offset 20 and limit 10 it asks for 30 ids, drops the first 20
            // and reads the clips of the last 10 only.
            const Result<QList<qint64>> rowids = search.rows(range, fromEnd, offset + limit);
            if (!rowids)
                return rowids.error();
            return WordSearch::read(connection, previewColumns, rowids.value().mid(offset));
        });
    if (clips && fromEnd)
        std::reverse(clips.value().begin(), clips.value().end());
    return clips;
}

Result<int> ClipPages::foundCount(const WordSearch::Range &range, int cap) const
{
    return m_store->m_database->read<int>([&](Connection &connection) -> Result<int> {
        return WordSearch(connection, m_listing, *m_pattern, m_store->searchLimits()).count(range, cap);
    });
}

namespace {

// " WHERE a AND b" plus one more condition.
QString joined(const QString &where, const QString &condition)
{
    return where + (where.isEmpty() ? u" WHERE " : u" AND ") + condition;
}

// Binds the three placeholders of keyBelow or keyAbove in their order. The date goes in as the
// text that ClipRow::insert() stores, so that the comparison is between like forms.
void bindKey(Statement &statement, int &parameter, const ListKey &key)
{
    statement.bind(++parameter, key.pinned);
    statement.bind(++parameter, ClipRow::formatDate(key.lastUsedAt));
    statement.bind(++parameter, key.id);
}

} // namespace

Result<QList<Clip>> ClipPages::rows(const QString &keyCondition, const QString &order, const std::optional<ListKey> &key,
                                    int limit, int offset, bool reversed) const
{
    // Without a key there is no key condition and so no placeholders for it; the binding below
    // makes the same test.
    const QString where = key ? joined(m_conditions, keyCondition) : m_conditions;
    const QString sql = u"SELECT " + previewColumns + u" FROM clip" + where + order + u" LIMIT ? OFFSET ?";
    Result<QList<Clip>> clips =
        m_store->m_database->read<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
            Result<Statement> statement = connection.prepare(sql);
            if (!statement)
                return statement.error();
            // Parameters are numbered from 1 in the order their placeholders stand in the SQL: the
            // conditions, the key, the limit, the offset.
            int parameter = 0;
            bindQuery(statement.value(), parameter);
            if (key)
                bindKey(statement.value(), parameter, *key);
            statement.value().bind(++parameter, limit);
            statement.value().bind(++parameter, offset);
            return ClipRow::readAll(statement.value());
        });
    // A failed read is passed on untouched; value() is used only on success.
    if (clips && reversed)
        std::reverse(clips.value().begin(), clips.value().end());
    return clips;
}

Result<QList<Clip>> ClipPages::after(const std::optional<ListKey> &key, int limit) const
{
    if (m_pattern)
        return found({key ? std::optional(searchKey(*key)) : std::nullopt, std::nullopt}, false, 0, limit);
    return rows(keyBelow, listOrder, key, limit, 0, false);
}

Result<QList<Clip>> ClipPages::before(const ListKey &key, int limit) const
{
    if (m_pattern)
        return found({std::nullopt, searchKey(key)}, true, 0, limit);
    // The ascending order makes LIMIT keep the rows nearest the key. In a list A B C D E, two rows
    // before E are read as D, C and turned round to C, D; the normal order would have given A, B.
    return rows(keyAbove, reverseOrder, key, limit, 0, true);
}

Result<QList<Clip>> ClipPages::at(int offset, int limit, bool fromEnd) const
{
    if (m_pattern)
        return found({}, fromEnd, std::max(0, offset), limit);
    // From the end, the offset skips rows of the reversed order. In A B C D E, offset 1 and limit
    // 2 read D, C and return C, D.
    return rows({}, fromEnd ? reverseOrder : listOrder, std::nullopt, limit, offset, fromEnd);
}

Result<int> ClipPages::countWhere(const QString &keyCondition, const std::optional<ListKey> &key, int cap) const
{
    const QString where = key ? joined(m_conditions, keyCondition) : m_conditions;
    // The limit sits inside the counted subquery, so the scan stops at the cap: with cap 100, a
    // listing of 5000 rows counts as 100. A cap of 0 or less counts everything.
    const QString limit = cap > 0 ? QString(u" LIMIT " + QString::number(cap)) : QString();
    const QString rows = u"SELECT 1 FROM clip" + where + limit;
    return m_store->m_database->read<int>([&](Connection &connection) -> Result<int> {
        Result<Statement> statement = connection.prepare(u"SELECT COUNT(*) FROM (" + rows + u')');
        if (!statement)
            return statement.error();
        int parameter = 0;
        bindQuery(statement.value(), parameter);
        if (key)
            bindKey(statement.value(), parameter, *key);
        const Result<bool> row = statement.value().step();
        if (!row)
            return row.error();
        return row.value() ? int(statement.value().integerAt(0)) : 0;
    });
}

Result<int> ClipPages::count(int cap) const
{
    if (m_pattern)
        return foundCount({}, cap);
    return countWhere({}, std::nullopt, cap);
}

Result<int> ClipPages::countBefore(const ListKey &key) const
{
    if (m_pattern)
        return foundCount({std::nullopt, searchKey(key)}, 0);
    return countWhere(keyAbove, key, 0);
}

Result<QSet<QString>> ClipPages::listed(const QSet<QString> &ids) const
{
    if (ids.isEmpty())
        return QSet<QString>();
    // The ids travel as one JSON array in a single parameter, so the SQL text is the same for any
    // number of ids.
    const QStringList list(ids.begin(), ids.end());
    QString sql = u"SELECT clip.id FROM clip" + joined(m_conditions, u"clip.id IN (SELECT value FROM json_each(?))"_qs);
    // Each clip is asked about on its own: the set of all matches may be most of the history.
    if (m_pattern)
        sql += u" AND EXISTS (SELECT 1 FROM clip_fts WHERE clip_fts MATCH ? AND clip_fts.rowid = clip.rowid)"_qs;
    return m_store->m_database->read<QSet<QString>>([&](Connection &connection) -> Result<QSet<QString>> {
        Result<Statement> statement = connection.prepare(sql);
        if (!statement)
            return statement.error();
        // The binding order follows the SQL again: the listing's values, the JSON array, and the
        // pattern last, because its condition was appended last.
        int parameter = 0;
        bindQuery(statement.value(), parameter);
        statement.value().bind(++parameter, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact)));
        if (m_pattern)
            statement.value().bind(++parameter, *m_pattern);
        QSet<QString> found;
        const Result<void> read = statement.value().forEachRow([&](const Statement &row) { found.insert(row.textAt(0)); });
        if (!read)
            return read.error();
        return found;
    });
}
