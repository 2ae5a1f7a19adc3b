#include "ClipPages.h"

#include "ClipRow.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString previewColumns = QStringLiteral(
    "clip.id, clip.kind, substr(clip.text, 1, %1) AS text, clip.imageFile, clip.imageWidth, clip.imageHeight,"
    " clip.sourceBundleID, clip.sourceName, clip.createdAt, clip.lastUsedAt, clip.pinned, clip.hash,"
    " clip.isScreenshot, substr(clip.ocrText, 1, %1) AS ocrText, clip.shortcut, clip.title, clip.aiTerms, clip.fromMCP,"
    " clip.sourceDetail, clip.project").arg(ClipPages::previewLength);

const QString listOrder = QStringLiteral(" ORDER BY clip.pinned DESC, clip.lastUsedAt DESC, clip.id DESC");
const QString reverseOrder = QStringLiteral(" ORDER BY clip.pinned ASC, clip.lastUsedAt ASC, clip.id ASC");
const QString keyBelow = QStringLiteral("(clip.pinned, clip.lastUsedAt, clip.id) < (?, ?, ?)");
const QString keyAbove = QStringLiteral("(clip.pinned, clip.lastUsedAt, clip.id) > (?, ?, ?)");

// The same test as the links filter's SQL (LIKE ignores ASCII case).
bool isListedLink(const Clip &clip)
{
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
    if (pinned != other.pinned)
        return pinned;
    if (lastUsedAt != other.lastUsedAt)
        return lastUsedAt > other.lastUsedAt;
    return id > other.id;
}

ClipPages::ClipPages(Store &store, const Store::Query &query)
    : m_store(&store), m_query(query), m_pattern(Store::wordPattern(query.search))
{
    QStringList conditions;
    if (const QString filter = Store::Query::condition(query.filter); !filter.isEmpty())
        conditions.append(filter);
    if (query.app)
        conditions.append(u"clip.sourceBundleID = ?"_qs);
    if (query.project)
        conditions.append(u"clip.project = ?"_qs);
    if (m_pattern)
        conditions.append(u"clip.rowid IN (SELECT rowid FROM clip_fts WHERE clip_fts MATCH ?)"_qs);
    if (!conditions.isEmpty())
        m_conditions = u" WHERE " + conditions.join(u" AND ");
}

std::optional<bool> ClipPages::lists(const Clip &clip) const
{
    if (m_pattern)
        return std::nullopt;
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
    if (m_query.app)
        statement.bind(++parameter, *m_query.app);
    if (m_query.project)
        statement.bind(++parameter, *m_query.project);
    if (m_pattern)
        statement.bind(++parameter, *m_pattern);
}

namespace {

// " WHERE a AND b" plus one more condition.
QString joined(const QString &where, const QString &condition)
{
    return where + (where.isEmpty() ? u" WHERE " : u" AND ") + condition;
}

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
    const QString where = key ? joined(m_conditions, keyCondition) : m_conditions;
    const QString sql = u"SELECT " + previewColumns + u" FROM clip" + where + order + u" LIMIT ? OFFSET ?";
    Result<QList<Clip>> clips =
        m_store->m_database->read<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
            Result<Statement> statement = connection.prepare(sql);
            if (!statement)
                return statement.error();
            int parameter = 0;
            bindQuery(statement.value(), parameter);
            if (key)
                bindKey(statement.value(), parameter, *key);
            statement.value().bind(++parameter, limit);
            statement.value().bind(++parameter, offset);
            return ClipRow::readAll(statement.value());
        });
    if (clips && reversed)
        std::reverse(clips.value().begin(), clips.value().end());
    return clips;
}

Result<QList<Clip>> ClipPages::after(const std::optional<ListKey> &key, int limit) const
{
    return rows(keyBelow, listOrder, key, limit, 0, false);
}

Result<QList<Clip>> ClipPages::before(const ListKey &key, int limit) const
{
    return rows(keyAbove, reverseOrder, key, limit, 0, true);
}

Result<QList<Clip>> ClipPages::at(int offset, int limit, bool fromEnd) const
{
    return rows({}, fromEnd ? reverseOrder : listOrder, std::nullopt, limit, offset, fromEnd);
}

Result<int> ClipPages::countWhere(const QString &keyCondition, const std::optional<ListKey> &key, int cap) const
{
    const QString where = key ? joined(m_conditions, keyCondition) : m_conditions;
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
    return countWhere({}, std::nullopt, cap);
}

Result<int> ClipPages::countBefore(const ListKey &key) const
{
    return countWhere(keyAbove, key, 0);
}

Result<QSet<QString>> ClipPages::listed(const QSet<QString> &ids) const
{
    if (ids.isEmpty())
        return QSet<QString>();
    const QStringList list(ids.begin(), ids.end());
    const QString sql = u"SELECT clip.id FROM clip" +
                        joined(m_conditions, u"clip.id IN (SELECT value FROM json_each(?))"_qs);
    return m_store->m_database->read<QSet<QString>>([&](Connection &connection) -> Result<QSet<QString>> {
        Result<Statement> statement = connection.prepare(sql);
        if (!statement)
            return statement.error();
        int parameter = 0;
        bindQuery(statement.value(), parameter);
        statement.value().bind(++parameter, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact)));
        QSet<QString> found;
        const Result<void> read = statement.value().forEachRow([&](const Statement &row) { found.insert(row.textAt(0)); });
        if (!read)
            return read.error();
        return found;
    });
}
