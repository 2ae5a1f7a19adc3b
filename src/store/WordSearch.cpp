#include "WordSearch.h"

#include "ClipRow.h"

#include <algorithm>
#include <limits>

namespace {

// Rows this far apart by rowid or less are asked about in one stretch: the index then reads
// the matches between them too, which costs less than asking again (each question seeks
// into every segment of the index) unless the gap is wide.
constexpr qint64 rowidGap = 128;

// The first chunk of a walk holds this many rows per row wanted (most short word starts
// match most clips), and chunks double up to the largest.
constexpr qint64 firstChunkFactor = 2;
constexpr qint64 smallestChunk = 64;
constexpr qint64 largestChunk = 4096;

const QString matchingRowids = QStringLiteral("SELECT rowid FROM clip_fts WHERE clip_fts MATCH ?");

} // namespace

void WordSearch::Query::add(const QString &condition, const QList<Value> &conditionValues)
{
    sql += (filtered ? u" AND " : u" WHERE ") + condition;
    filtered = true;
    values += conditionValues;
}

WordSearch::WordSearch(const Connection &connection, Listing listing, const QString &pattern, Limits limits)
    : m_connection(connection), m_listing(std::move(listing)), m_pattern(pattern),
      m_indexedStarts(startsAreIndexed(pattern)), m_limits(limits)
{
}

bool WordSearch::startsAreIndexed(const QString &pattern)
{
    for (QString term : pattern.split(u' ', Qt::SkipEmptyParts)) {
        if (term.endsWith(u'*'))
            term.chop(1);
        // The index splits a word at what is neither letter nor digit (a dash, a curly
        // apostrophe) and matches the last piece as a word start; the pieces before it match
        // whole, which costs no more than any word.
        qsizetype end = term.size();
        while (end > 0 && !term.at(end - 1).isLetterOrNumber() && !term.at(end - 1).isMark())
            --end;
        qsizetype start = end;
        while (start > 0 && (term.at(start - 1).isLetterOrNumber() || term.at(start - 1).isMark()))
            --start;
        if (term.mid(start, end - start).toUcs4().size() > longestIndexedPrefix)
            return false;
    }
    return true;
}

Result<Statement> WordSearch::prepare(const Query &query) const
{
    Result<Statement> statement = m_connection.prepare(query.sql);
    if (!statement)
        return statement;
    int parameter = 0;
    for (const Value &value : query.values)
        std::visit([&](const auto &bound) { statement.value().bind(++parameter, bound); }, value);
    return statement;
}

Result<int> WordSearch::integer(const Query &query) const
{
    Result<Statement> statement = prepare(query);
    if (!statement)
        return statement.error();
    const Result<bool> row = statement.value().step();
    if (!row)
        return row.error();
    return row.value() ? int(statement.value().integerAt(0)) : 0;
}

QStringList WordSearch::keyColumns() const
{
    QStringList columns;
    if (m_listing.pinnedFirst)
        columns.append(u"clip.pinned"_qs);
    columns.append(u"clip.lastUsedAt"_qs);
    columns.append(m_listing.tiesById ? u"clip.id"_qs : u"clip.rowid"_qs);
    return columns;
}

QString WordSearch::order(bool reversed) const
{
    const QString direction = reversed ? u" ASC"_qs : u" DESC"_qs;
    return u" ORDER BY " + keyColumns().join(direction + u", ") + direction;
}

QList<WordSearch::Value> WordSearch::keyValues(const Key &key) const
{
    QList<Value> values;
    if (m_listing.pinnedFirst)
        values.append(qint64(key.pinned ? 1 : 0));
    values.append(key.lastUsedAt);
    if (m_listing.tiesById)
        values.append(key.id);
    else
        values.append(key.rowid);
    return values;
}

void WordSearch::narrow(Query &query, const Range &range) const
{
    if (!m_listing.conditions.isEmpty()) {
        QList<Value> values;
        for (const QString &value : m_listing.values)
            values.append(value);
        query.add(m_listing.conditions.join(u" AND "), values);
    }
    const QString key = u'(' + keyColumns().join(u", ") + u')';
    const QString placeholders = m_listing.pinnedFirst ? u"(?, ?, ?)"_qs : u"(?, ?)"_qs;
    // Listed after a row: below it in the descending order; before it: above.
    if (range.after)
        query.add(key + u" < " + placeholders, keyValues(*range.after));
    if (range.before)
        query.add(key + u" > " + placeholders, keyValues(*range.before));
}

Result<QList<WordSearch::Key>> WordSearch::keys(Query query)
{
    Result<Statement> statement = prepare(query);
    if (!statement)
        return statement.error();
    QList<Key> keys;
    const Result<void> read = statement.value().forEachRow([&](const Statement &row) {
        Key key;
        int column = 0;
        key.rowid = row.integerAt(column++);
        if (m_listing.pinnedFirst)
            key.pinned = row.integerAt(column++) != 0;
        key.lastUsedAt = row.textAt(column++);
        if (m_listing.tiesById)
            key.id = row.textAt(column++);
        keys.append(key);
    });
    if (!read)
        return read.error();
    return keys;
}

Result<WordSearch::Way> WordSearch::way()
{
    if (m_way)
        return *m_way;
    // A word start longer than the prefix indexes costs a merge of the lists of every word it
    // begins each time the index is asked, however few rows it is asked about: ask once.
    if (!m_indexedStarts) {
        m_way = Way::set;
        return *m_way;
    }
    // Reading the first matches is cheap whatever their number: the index lists them in
    // rowid order and stops. When that is all of them, they are kept for the few-match way.
    Result<Statement> statement = prepare({matchingRowids + u" LIMIT ?", {m_pattern, qint64(m_limits.fewMatches)}, true});
    if (!statement)
        return statement.error();
    const Result<void> read =
        statement.value().forEachRow([&](const Statement &row) { m_matches.append(row.integerAt(0)); });
    if (!read)
        return read.error();
    m_way = m_matches.size() < m_limits.fewMatches ? Way::few : Way::walk;
    if (m_way != Way::few)
        m_matches.clear();
    return *m_way;
}

WordSearch::Query WordSearch::fewMatches(const QString &columns) const
{
    QStringList list;
    list.reserve(m_matches.size());
    for (const qint64 rowid : m_matches)
        list.append(QString::number(rowid));
    return {u"SELECT " + columns + u" FROM json_each(?) AS matched CROSS JOIN clip ON clip.rowid = matched.value",
            {u'[' + list.join(u',') + u']'},
            false};
}

Result<std::optional<QList<qint64>>> WordSearch::matching(const QList<Key> &rows)
{
    std::vector<qint64> rowids;
    rowids.reserve(size_t(rows.size()));
    for (const Key &row : rows)
        rowids.push_back(row.rowid);
    std::sort(rowids.begin(), rowids.end());
    QList<std::pair<qint64, qint64>> stretches;
    for (const qint64 rowid : rowids) {
        if (!stretches.isEmpty() && rowid - stretches.last().second <= rowidGap)
            stretches.last().second = rowid;
        else
            stretches.append({rowid, rowid});
    }
    if (m_lookups + stretches.size() > m_limits.walkLookups)
        return std::optional<QList<qint64>>();
    m_lookups += int(stretches.size());

    // A stretch of a sparse listing (a filter that keeps few clips) holds the matches of many
    // rows outside it: past a bound on what the walk reads, the full set is cheaper.
    QList<qint64> matched;
    for (const auto &[first, last] : stretches) {
        const qint64 room = qint64(m_limits.walkMatches) - m_matchesRead;
        Result<Statement> statement =
            prepare({matchingRowids + u" AND rowid BETWEEN ? AND ? LIMIT ?"_qs, {m_pattern, first, last, room + 1}, true});
        if (!statement)
            return statement.error();
        const Result<void> read = statement.value().forEachRow([&](const Statement &row) {
            matched.append(row.integerAt(0));
            ++m_matchesRead;
        });
        if (!read)
            return read.error();
        if (m_matchesRead > m_limits.walkMatches)
            return std::optional<QList<qint64>>();
    }
    std::sort(matched.begin(), matched.end());
    return std::optional(matched);
}

Result<std::optional<QList<qint64>>> WordSearch::walk(Range range, bool fromEnd, int count)
{
    QList<qint64> found;
    qint64 walked = 0;
    qint64 chunk = std::clamp(qint64(count) * firstChunkFactor, smallestChunk, largestChunk);
    for (;;) {
        Query next{u"SELECT clip.rowid, " + keyColumns().join(u", ") + u" FROM clip", {}, false};
        narrow(next, range);
        next.sql += order(fromEnd) + u" LIMIT ?";
        next.values.append(chunk);
        const Result<QList<Key>> rows = keys(next);
        if (!rows)
            return rows.error();
        if (rows.value().isEmpty())
            return std::optional(found);
        const Result<std::optional<QList<qint64>>> matched = matching(rows.value());
        if (!matched)
            return matched.error();
        if (!matched.value())
            return matched.value();
        for (const Key &row : rows.value()) {
            if (!std::binary_search(matched.value()->cbegin(), matched.value()->cend(), row.rowid))
                continue;
            found.append(row.rowid);
            if (found.size() == count)
                return std::optional(found);
        }
        if (rows.value().size() < chunk)
            return std::optional(found);
        walked += rows.value().size();
        if (walked >= m_limits.walkRows)
            return std::optional<QList<qint64>>();
        (fromEnd ? range.before : range.after) = rows.value().last();
        chunk = std::min(chunk * 2, largestChunk);
    }
}

Result<QList<qint64>> WordSearch::rows(const Range &range, bool fromEnd, int count)
{
    if (count <= 0)
        return QList<qint64>();
    const Result<Way> chosen = way();
    if (!chosen)
        return chosen.error();
    if (chosen.value() == Way::walk) {
        const Result<std::optional<QList<qint64>>> walked = walk(range, fromEnd, count);
        if (!walked)
            return walked.error();
        if (walked.value())
            return *walked.value();
        m_way = Way::set;
    }
    // A set of many matches (a walk gave up) is best walked along the order's index: "+" keeps
    // the planner from reading every match by its rowid and sorting them. Longer word starts
    // keep the plans they had before the prefix indexes: the island's walks the order, the
    // pages' is the planner's choice (often few matches, read and sorted).
    const QString set = m_indexedStarts || !m_listing.tiesById ? u"+clip.rowid"_qs : u"clip.rowid"_qs;
    Query query = m_way == Way::few
                      ? fewMatches(u"clip.rowid"_qs)
                      : Query{u"SELECT clip.rowid FROM clip WHERE " + set + u" IN (" + matchingRowids + u')', {m_pattern}, true};
    narrow(query, range);
    query.sql += order(fromEnd) + u" LIMIT ?";
    query.values.append(qint64(count));
    Result<Statement> statement = prepare(query);
    if (!statement)
        return statement.error();
    QList<qint64> rowids;
    const Result<void> read = statement.value().forEachRow([&](const Statement &row) { rowids.append(row.integerAt(0)); });
    if (!read)
        return read.error();
    return rowids;
}

Result<int> WordSearch::count(const Range &range, int cap)
{
    const qint64 limit = cap > 0 ? cap : -1;
    // Every matching clip is listed: the index alone counts them.
    if (m_listing.conditions.isEmpty() && !range.after && !range.before)
        return integer({u"SELECT count(*) FROM (" + matchingRowids + u" LIMIT ?)", {m_pattern, limit}, true});
    const Result<Way> chosen = way();
    if (!chosen)
        return chosen.error();
    if (chosen.value() == Way::walk) {
        const Result<std::optional<QList<qint64>>> walked =
            walk(range, false, cap > 0 ? cap : std::numeric_limits<int>::max());
        if (!walked)
            return walked.error();
        if (walked.value())
            return int(walked.value()->size());
        m_way = Way::set;
    }
    Query query = m_way == Way::few
                      ? fewMatches(u"1"_qs)
                      : Query{u"SELECT 1 FROM clip WHERE clip.rowid IN (" + matchingRowids + u')', {m_pattern}, true};
    narrow(query, range);
    query.sql = u"SELECT count(*) FROM (" + query.sql + u" LIMIT ?)";
    query.values.append(limit);
    return integer(query);
}

Result<QList<Clip>> WordSearch::read(const Connection &connection, const QString &columns, const QList<qint64> &rowids)
{
    if (rowids.isEmpty())
        return QList<Clip>();
    QStringList list;
    list.reserve(rowids.size());
    for (const qint64 rowid : rowids)
        list.append(QString::number(rowid));
    Result<Statement> statement = connection.prepare(
        u"SELECT " + columns +
        u" FROM json_each(?) AS listed CROSS JOIN clip ON clip.rowid = listed.value ORDER BY listed.key");
    if (!statement)
        return statement.error();
    statement.value().bind(1, u'[' + list.join(u',') + u']');
    return ClipRow::readAll(statement.value());
}
