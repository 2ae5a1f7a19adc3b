// The searching and listing half of Store.
#include "Store.h"

#include "ClipRow.h"

#include <limits>

namespace {

// Both orders start with a space because fetch appends them straight after the table name or the
// WHERE clause.
const QString orderPinnedFirst = QStringLiteral(" ORDER BY clip.pinned DESC, clip.lastUsedAt DESC");
const QString orderByUse = QStringLiteral(" ORDER BY clip.lastUsedAt DESC");

} // namespace

// Gives an SQL condition without placeholders, so it adds nothing to the values that listing()
// collects. An empty string means no restriction, and listing() then leaves the condition out
// instead of joining an empty term with AND.
QString Store::Query::condition(Filter filter)
{
    switch (filter) {
    case Filter::all:
        return {};
    case Filter::pinned:
        return QStringLiteral("clip.pinned = 1");
    case Filter::text:
        return QStringLiteral("clip.kind = 'text'");
    case Filter::links:
        // The parentheses are needed because AND binds tighter than OR. The two NOT terms keep
        // only texts that are a single address: one followed by a space and more words, or by a
        // line break (char(10)), is left to the text filter.
        return QStringLiteral("clip.kind = 'text' AND (clip.text LIKE 'http://%' OR clip.text LIKE 'https://%')"
                              " AND NOT clip.text LIKE '% %' AND NOT clip.text LIKE '%' || char(10) || '%'");
    case Filter::images:
        return QStringLiteral("clip.kind = 'image'");
    case Filter::screenshots:
        return QStringLiteral("clip.isScreenshot = 1");
    case Filter::files:
        return QStringLiteral("clip.kind = 'files'");
    case Filter::selections:
        return QStringLiteral("clip.isSelection = 1");
    }
    // The switch has no default, so a compiler can warn when a new enumerator lacks a case.
    // Reaching this point with any other value is undefined behaviour.
    Q_UNREACHABLE();
}

namespace {

// Whether the error is FTS5 refusing the match expression.
bool isPatternError(const Error &error)
{
    // Goes by the start of the message, which is where FTS5 puts its name. fetch uses this to tell
    // a refused pattern, which it works around, from a database error, which it returns.
    return error.text.startsWith(u"fts5:");
}

// FTS5's "ascii" tokenizer: runs of ASCII letters and digits and of non-ASCII characters
// are tokens, every other ASCII character separates them, ASCII capitals fold to lower case.
QStringList asciiTokens(const QString &text)
{
    QStringList tokens;
    QString current;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The loop sees UTF-16 units. Both halves of a surrogate pair are above 0x80, so a
        // character outside the basic plane is never split between tokens.
        const bool isTokenChar = u >= 0x80 || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') ||
                                 (u >= u'A' && u <= u'Z');
        if (isTokenChar) {
            current.append(u >= u'A' && u <= u'Z' ? QChar(u + (u'a' - u'A')) : c);
        } else if (!current.isEmpty()) {
            // Taking the token empties current, so several separators in a row add no empty
            // tokens.
            tokens.append(std::exchange(current, QString()));
        }
    }
    // A text that ends inside a token has no separator to close it.
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

} // namespace

// Short name of a filter. A new filter needs an entry here, in condition() and in filters().
QString Store::Query::label(Filter filter)
{
    switch (filter) {
    case Filter::all:
        return QStringLiteral("All");
    case Filter::pinned:
        return QStringLiteral("Pinned");
    case Filter::text:
        return QStringLiteral("Text");
    case Filter::links:
        return QStringLiteral("Links");
    case Filter::images:
        return QStringLiteral("Images");
    case Filter::screenshots:
        return QStringLiteral("Screenshots");
    case Filter::files:
        return QStringLiteral("Files");
    case Filter::selections:
        return QStringLiteral("Selections");
    }
    Q_UNREACHABLE();
}

// The filters in the order of the switches above. The compiler does not check this list, so a new
// enumerator has to be added by hand.
QList<Store::Query::Filter> Store::Query::filters()
{
    return {Filter::all, Filter::pinned, Filter::text, Filter::links, Filter::images, Filter::screenshots, Filter::files,
            Filter::selections};
}

// Turns typed text into an FTS5 expression in which each word is a prefix and all must occur:
// "Foo-Bar baz" becomes "foo* bar* baz*". The tokens hold only letters, digits and non-ASCII
// characters, so they need no quoting, and the lower case keeps a typed OR or NOT from being read
// as an operator. Text without a token, such as "--", gives nullopt.
std::optional<QString> Store::wordPattern(const QString &text)
{
    const QStringList tokens = asciiTokens(text);
    if (tokens.isEmpty())
        return std::nullopt;
    QStringList terms;
    terms.reserve(tokens.size());
    for (const QString &token : tokens)
        terms.append(token + u'*');
    return terms.join(u' ');
}

// Builds the restrictions shared by both ways fetch can take. Each condition with a "?" appends
// its value at the same moment, so the values stand in the order of the placeholders; a new
// condition must keep to that.
WordSearch::Listing Store::listing(const Query &query, bool tiesById)
{
    WordSearch::Listing listing;
    if (const QString filter = Query::condition(query.filter); !filter.isEmpty())
        listing.conditions.append(filter);
    // Values from outside are always bound, never spliced into the statement.
    if (query.app) {
        listing.conditions.append(u"clip.sourceBundleID = ?"_qs);
        listing.values.append(*query.app);
    }
    if (query.project) {
        listing.conditions.append(u"clip.project = ?"_qs);
        listing.values.append(*query.project);
    }
    listing.pinnedFirst = query.pinnedFirst;
    listing.tiesById = tiesById;
    return listing;
}

void Store::setSearchLimits(const WordSearch::Limits &limits)
{
    // The lock covers the whole struct, so a search on another thread never sees half of the old
    // limits and half of the new.
    std::lock_guard lock(m_limitLock);
    m_searchLimits = limits;
}

WordSearch::Limits Store::searchLimits() const
{
    // Returns a copy made under the lock, which the caller can use after the lock is released.
    std::lock_guard lock(m_limitLock);
    return m_searchLimits;
}

// Lists through the word search when the text yields a pattern, and through a plain SELECT
// otherwise or when FTS5 refuses the pattern. Both ways use the same columns, conditions and
// offset.
Result<QList<Clip>> Store::fetch(Connection &connection, const Query &query) const
{
    QString columns = QStringLiteral("clip.*");
    if (query.preview > 0) {
        // The length is a number formatted here, so it can be part of the statement. The aliases
        // keep the names that clip.* would give, so the rows are read the same way with shortened
        // texts.
        const QString length = QString::number(query.preview);
        columns = u"clip.id, clip.kind, substr(clip.text, 1, " + length + u") AS text, NULL AS rtf, clip.imageFile,"
                  u" clip.imageWidth, clip.imageHeight, clip.sourceBundleID, clip.sourceName, clip.createdAt,"
                  u" clip.lastUsedAt, clip.pinned, clip.hash, clip.isScreenshot, substr(clip.ocrText, 1, " + length +
                  u") AS ocrText, clip.shortcut, clip.title, clip.aiTerms, clip.fromMCP, clip.sourceDetail,"
                  u" clip.project, clip.isSelection";
    }
    const WordSearch::Listing listed = listing(query, false);
    // A negative offset counts as 0 for both ways below.
    const int offset = std::max(0, query.offset);
    if (const std::optional<QString> pattern = wordPattern(query.search)) {
        // Ties on the time go by rowid, as the order's own index lists them.
        WordSearch search(connection, listed, *pattern, searchLimits());
        // The search is asked for everything up to the end of the page, and mid() then drops the
        // part before it: offset 40 and limit 20 ask for 60 rowids and keep the last 20. The sum
        // is made in 64 bits so it cannot overflow, then cut to the int range. A negative limit
        // means no limit.
        const qint64 end = query.limit < 0 ? std::numeric_limits<int>::max() : qint64(offset) + query.limit;
        const Result<QList<qint64>> rowids =
            search.rows({}, false, int(std::min<qint64>(end, std::numeric_limits<int>::max())));
        if (rowids)
            return WordSearch::read(connection, columns, rowids.value().mid(offset));
        // A pattern FTS5 refuses counts as no pattern: list as if nothing were typed.
        if (!isPatternError(rowids.error()))
            return rowids.error();
    }

    QString sql = u"SELECT " + columns + u" FROM clip";
    if (!listed.conditions.isEmpty())
        sql += u" WHERE " + listed.conditions.join(u" AND ");
    sql += query.pinnedFirst ? orderPinnedFirst : orderByUse;
    // SQLite reads a negative LIMIT as no limit, so query.limit is bound as it is.
    sql += u" LIMIT ? OFFSET ?"_qs;
    Result<Statement> statement = connection.prepare(sql);
    if (!statement)
        return statement.error();
    // SQLite counts parameters from 1. The values of the conditions come first, then limit and
    // offset, as the marks stand in the statement.
    int parameter = 0;
    for (const QString &value : listed.values)
        statement.value().bind(++parameter, value);
    statement.value().bind(++parameter, query.limit);
    statement.value().bind(++parameter, offset);
    return ClipRow::readAll(statement.value());
}

Result<QList<Clip>> Store::recent(int limit)
{
    Query query;
    query.limit = limit;
    return list(query);
}

// Text without a letter, digit or non-ASCII character gives no pattern, so the result is then the
// plain listing up to the limit.
Result<QList<Clip>> Store::search(const QString &text, int limit)
{
    Query query;
    query.search = text;
    query.limit = limit;
    return list(query);
}

Result<QList<Clip>> Store::list(const Query &query)
{
    return m_database->read<QList<Clip>>([&](Connection &connection) { return fetch(connection, query); });
}

Result<QList<Store::SourceApp>> Store::sourceApps()
{
    return m_database->read<QList<SourceApp>>([](Connection &connection) -> Result<QList<SourceApp>> {
        // Clips of one bundle ID may carry different names. MAX picks one of them, the last in
        // text order, so each app appears once. The ID as second sort key keeps apps with equal
        // counts in a steady order.
        Result<Statement> statement = connection.prepare(QStringLiteral(
            "SELECT sourceBundleID, MAX(sourceName) AS name, COUNT(*) AS n FROM clip"
            " WHERE sourceBundleID IS NOT NULL GROUP BY sourceBundleID ORDER BY n DESC, sourceBundleID"));
        if (!statement)
            return statement.error();
        QList<SourceApp> apps;
        const Result<void> read = statement.value().forEachRow([&](const Statement &row) {
            apps.append({row.text("sourceBundleID"), row.text("name"), int(row.integer("n"))});
        });
        // A failure part way returns the error, not the apps gathered so far.
        if (!read)
            return read.error();
        return apps;
    });
}

Result<QList<Store::ProjectCount>> Store::projects()
{
    return m_database->read<QList<ProjectCount>>([](Connection &connection) -> Result<QList<ProjectCount>> {
        // A clip without a project may hold NULL or an empty text; neither counts as a project.
        // Equal counts are ordered by name.
        Result<Statement> statement = connection.prepare(QStringLiteral(
            "SELECT project, COUNT(*) AS n FROM clip WHERE project IS NOT NULL AND project != ''"
            " GROUP BY project ORDER BY n DESC, project"));
        if (!statement)
            return statement.error();
        QList<ProjectCount> projects;
        const Result<void> read = statement.value().forEachRow(
            [&](const Statement &row) { projects.append({row.text("project"), int(row.integer("n"))}); });
        if (!read)
            return read.error();
        return projects;
    });
}
