// The searching and listing half of Store.
#include "Store.h"

#include "ClipRow.h"

namespace {

const QString orderPinnedFirst = QStringLiteral(" ORDER BY clip.pinned DESC, clip.lastUsedAt DESC");
const QString orderByUse = QStringLiteral(" ORDER BY clip.lastUsedAt DESC");

} // namespace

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
    Q_UNREACHABLE();
}

namespace {

// Whether the error is FTS5 refusing the match expression.
bool isPatternError(const Error &error)
{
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
        const bool isTokenChar = u >= 0x80 || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') ||
                                 (u >= u'A' && u <= u'Z');
        if (isTokenChar) {
            current.append(u >= u'A' && u <= u'Z' ? QChar(u + (u'a' - u'A')) : c);
        } else if (!current.isEmpty()) {
            tokens.append(std::exchange(current, QString()));
        }
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

} // namespace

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

QList<Store::Query::Filter> Store::Query::filters()
{
    return {Filter::all, Filter::pinned, Filter::text, Filter::links, Filter::images, Filter::screenshots, Filter::files,
            Filter::selections};
}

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

Store::Request Store::recentRequest(int limit)
{
    Query query;
    query.limit = limit;
    return request(query);
}

Store::Request Store::request(const Query &query)
{
    QStringList conditions;
    if (const QString filter = Query::condition(query.filter); !filter.isEmpty())
        conditions.append(filter);
    // Values from outside are always bound, never spliced into the statement.
    int parameter = 1;
    if (query.app)
        conditions.append(u"clip.sourceBundleID = ?" + QString::number(parameter++));
    if (query.project)
        conditions.append(u"clip.project = ?" + QString::number(parameter++));
    const std::optional<QString> pattern = wordPattern(query.search);
    if (pattern)
        conditions.append(u"clip.rowid IN (SELECT rowid FROM clip_fts WHERE clip_fts MATCH ?" +
                          QString::number(parameter++) + u')');

    QString sql = QStringLiteral("SELECT clip.* FROM clip");
    if (query.preview > 0) {
        const QString length = QString::number(query.preview);
        sql = u"SELECT clip.id, clip.kind, substr(clip.text, 1, " + length + u") AS text, NULL AS rtf, clip.imageFile,"
              u" clip.imageWidth, clip.imageHeight, clip.sourceBundleID, clip.sourceName, clip.createdAt,"
              u" clip.lastUsedAt, clip.pinned, clip.hash, clip.isScreenshot, substr(clip.ocrText, 1, " + length +
              u") AS ocrText, clip.shortcut, clip.title, clip.aiTerms, clip.fromMCP, clip.sourceDetail, clip.project,"
              u" clip.isSelection"
              u" FROM clip";
    }
    // With words, the clips are walked in list order and the first that match are kept: a
    // short word start matches thousands of clips, and sorting all of them first is what a
    // keystroke would wait for.
    if (pattern)
        sql += query.pinnedFirst ? u" INDEXED BY clip_pinned_lastUsedAt"_qs : u" INDEXED BY clip_on_lastUsedAt"_qs;
    if (!conditions.isEmpty())
        sql += u" WHERE " + conditions.join(u" AND ");
    sql += query.pinnedFirst ? orderPinnedFirst : orderByUse;
    sql += u" LIMIT ?" + QString::number(parameter) + u" OFFSET ?" + QString::number(parameter + 1);
    return Request{query, sql, pattern};
}

Result<QList<Clip>> Store::fetch(Connection &connection, const Request &request) const
{
    Result<Statement> statement = connection.prepare(request.sql);
    if (!statement)
        return statement.error();
    int parameter = 0;
    if (request.query.app)
        statement.value().bind(++parameter, *request.query.app);
    if (request.query.project)
        statement.value().bind(++parameter, *request.query.project);
    if (request.pattern)
        statement.value().bind(++parameter, *request.pattern);
    statement.value().bind(++parameter, request.query.limit);
    statement.value().bind(++parameter, request.query.offset);
    Result<QList<Clip>> clips = ClipRow::readAll(statement.value());
    // A pattern FTS5 refuses counts as no pattern: list as if nothing were typed.
    if (!clips && request.pattern && isPatternError(clips.error())) {
        Query withoutWords = request.query;
        withoutWords.search.clear();
        return fetch(connection, Store::request(withoutWords));
    }
    return clips;
}

Result<QList<Clip>> Store::recent(int limit)
{
    return list(recentRequest(limit).query);
}

Result<QList<Clip>> Store::search(const QString &text, int limit)
{
    const std::optional<QString> pattern = wordPattern(text);
    if (!pattern)
        return recent(limit);
    // Walked in list order like a listing with words (see request()).
    Result<QList<Clip>> found = readClips(
        QStringLiteral("SELECT clip.* FROM clip INDEXED BY clip_pinned_lastUsedAt\n"
                       "WHERE clip.rowid IN (SELECT rowid FROM clip_fts WHERE clip_fts MATCH ?)\n"
                       "ORDER BY clip.pinned DESC, clip.lastUsedAt DESC LIMIT ?"),
        [&](Statement &statement) { statement.bindAll(*pattern, limit); });
    if (!found && isPatternError(found.error()))
        return recent(limit);
    return found;
}

Result<QList<Clip>> Store::list(const Query &query)
{
    const Request listing = request(query);
    return m_database->read<QList<Clip>>([&](Connection &connection) { return fetch(connection, listing); });
}

Result<QList<Store::SourceApp>> Store::sourceApps()
{
    return m_database->read<QList<SourceApp>>([](Connection &connection) -> Result<QList<SourceApp>> {
        Result<Statement> statement = connection.prepare(QStringLiteral(
            "SELECT sourceBundleID, MAX(sourceName) AS name, COUNT(*) AS n FROM clip"
            " WHERE sourceBundleID IS NOT NULL GROUP BY sourceBundleID ORDER BY n DESC, sourceBundleID"));
        if (!statement)
            return statement.error();
        QList<SourceApp> apps;
        const Result<void> read = statement.value().forEachRow([&](const Statement &row) {
            apps.append({row.text("sourceBundleID"), row.text("name"), int(row.integer("n"))});
        });
        if (!read)
            return read.error();
        return apps;
    });
}

Result<QList<Store::ProjectCount>> Store::projects()
{
    return m_database->read<QList<ProjectCount>>([](Connection &connection) -> Result<QList<ProjectCount>> {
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
