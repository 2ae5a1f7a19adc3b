#include "Schema.h"

namespace {

// The full-text index over the given columns of "clip": an FTS5 table with external
// content, kept in step by three triggers, filled from the existing rows. options: more
// FTS5 options, each starting with a comma.
Result<void> createFullTextIndex(Connection &connection, const QStringList &columns, const QString &options = {})
{
    const QString list = columns.join(u", ");
    QStringList newValues, oldValues;
    for (const QString &column : columns) {
        newValues << u"new." + column;
        oldValues << u"old." + column;
    }
    const QString insertNew =
        u"INSERT INTO clip_fts(rowid, " + list + u") VALUES (new.rowid, " + newValues.join(u", ") + u");";
    const QString deleteOld = u"INSERT INTO clip_fts(clip_fts, rowid, " + list + u") VALUES ('delete', old.rowid, " +
                              oldValues.join(u", ") + u");";
    return connection.execute(
        u"CREATE VIRTUAL TABLE clip_fts USING fts5(" + list +
        u", content='clip', content_rowid='rowid', tokenize='unicode61'" + options + u");\n"
        u"CREATE TRIGGER __clip_fts_ai AFTER INSERT ON clip BEGIN " + insertNew + u" END;\n"
        u"CREATE TRIGGER __clip_fts_ad AFTER DELETE ON clip BEGIN " + deleteOld + u" END;\n"
        u"CREATE TRIGGER __clip_fts_au AFTER UPDATE ON clip BEGIN " + deleteOld + u" " + insertNew + u" END;\n"
        u"INSERT INTO clip_fts(clip_fts) VALUES ('rebuild');");
}

Result<void> dropFullTextIndex(Connection &connection)
{
    return connection.execute(QStringLiteral("DROP TABLE clip_fts;\n"
                                             "DROP TRIGGER IF EXISTS __clip_fts_ai;\n"
                                             "DROP TRIGGER IF EXISTS __clip_fts_ad;\n"
                                             "DROP TRIGGER IF EXISTS __clip_fts_au;"));
}

Result<void> v1(Connection &connection)
{
    const Result<void> table = connection.execute(QStringLiteral(
        "CREATE TABLE clip (\n"
        "  id TEXT PRIMARY KEY NOT NULL,\n"
        "  kind TEXT NOT NULL,\n"
        "  text TEXT,\n"
        "  rtf BLOB,\n"
        "  imageFile TEXT,\n"
        "  imageWidth INTEGER,\n"
        "  imageHeight INTEGER,\n"
        "  sourceBundleID TEXT,\n"
        "  sourceName TEXT,\n"
        "  createdAt DATETIME NOT NULL,\n"
        "  lastUsedAt DATETIME NOT NULL,\n"
        "  pinned BOOLEAN NOT NULL DEFAULT 0,\n"
        "  hash TEXT NOT NULL UNIQUE\n"
        ");\n"
        "CREATE INDEX clip_on_lastUsedAt ON clip(lastUsedAt);"));
    if (!table)
        return table;
    return createFullTextIndex(connection, {QStringLiteral("text")});
}

Result<void> v2(Connection &connection)
{
    const Result<void> columns = connection.execute(QStringLiteral(
        "ALTER TABLE clip ADD COLUMN isScreenshot BOOLEAN NOT NULL DEFAULT 0;\n"
        "ALTER TABLE clip ADD COLUMN ocrText TEXT;\n"
        "ALTER TABLE clip ADD COLUMN shortcut TEXT;\n"
        "CREATE UNIQUE INDEX clip_shortcut ON clip(shortcut);"));
    if (!columns)
        return columns;
    if (Result<void> dropped = dropFullTextIndex(connection); !dropped)
        return dropped;
    return createFullTextIndex(connection, {QStringLiteral("text"), QStringLiteral("ocrText")});
}

Result<void> v3(Connection &connection)
{
    const Result<void> columns = connection.execute(QStringLiteral("ALTER TABLE clip ADD COLUMN title TEXT;\n"
                                                                   "ALTER TABLE clip ADD COLUMN aiTerms TEXT;"));
    if (!columns)
        return columns;
    if (Result<void> dropped = dropFullTextIndex(connection); !dropped)
        return dropped;
    return createFullTextIndex(connection, {QStringLiteral("text"), QStringLiteral("ocrText"),
                                            QStringLiteral("title"), QStringLiteral("aiTerms")});
}

Result<void> v4(Connection &connection)
{
    return connection.execute(QStringLiteral("ALTER TABLE clip ADD COLUMN fromMCP BOOLEAN NOT NULL DEFAULT 0;"));
}

Result<void> v5(Connection &connection)
{
    return connection.execute(QStringLiteral("ALTER TABLE clip ADD COLUMN sourceDetail TEXT;\n"
                                             "ALTER TABLE clip ADD COLUMN project TEXT;\n"
                                             "CREATE INDEX clip_project ON clip(project);"));
}

// Indexes only, so other readers of the file see the same tables. The two partial indexes
// are exactly the trimming groups and carry the group's columns, so counting a group and
// finding its oldest clips read the index alone, never the (large) rows. The
// (pinned, lastUsedAt) index serves every "pinned first" list.
Result<void> v6(Connection &connection)
{
    return connection.execute(QStringLiteral(
        "CREATE INDEX clip_pinned_lastUsedAt ON clip(pinned, lastUsedAt);\n"
        "CREATE INDEX clip_own_lastUsedAt ON clip(lastUsedAt, pinned, shortcut, fromMCP)"
        " WHERE pinned = 0 AND shortcut IS NULL AND fromMCP = 0;\n"
        "CREATE INDEX clip_ai_lastUsedAt ON clip(lastUsedAt, pinned, shortcut, fromMCP)"
        " WHERE pinned = 0 AND shortcut IS NULL AND fromMCP = 1;\n"
        "CREATE INDEX clip_source ON clip(sourceBundleID, sourceName);"));
}

// The HTML that browsers and office apps copy beside the plain text. Not in the full-text
// index: the plain text already holds its words.
Result<void> v7(Connection &connection)
{
    return connection.execute(QStringLiteral("ALTER TABLE clip ADD COLUMN html TEXT;"));
}

// Text kept from the mouse selection (the PRIMARY selection) rather than from a copy.
Result<void> v8(Connection &connection)
{
    return connection.execute(QStringLiteral("ALTER TABLE clip ADD COLUMN isSelection BOOLEAN NOT NULL DEFAULT 0;"));
}

// The list order with the id as its last part, so that no two rows tie and a page of a
// listing can start right after any row; one such index per filter that narrows a listing
// by an equality (kind, source app), so a page or a count of that listing reads the index.
Result<void> v9(Connection &connection)
{
    return connection.execute(QStringLiteral(
        "CREATE INDEX clip_list_order ON clip(pinned, lastUsedAt, id);\n"
        "CREATE INDEX clip_kind_order ON clip(kind, pinned, lastUsedAt, id);\n"
        "CREATE INDEX clip_app_order ON clip(sourceBundleID, pinned, lastUsedAt, id);"));
}

// The scans for pending work at start-up: images whose text is still to be read, and clips
// with shortcuts. Without these the planner walked the whole history for each (the unique
// shortcut index holds every row, NULLs included, so it takes a table scan instead).
Result<void> v10(Connection &connection)
{
    return connection.execute(QStringLiteral(
        "CREATE INDEX clip_unread_image ON clip(lastUsedAt) WHERE kind = 'image' AND ocrText IS NULL;\n"
        "CREATE INDEX clip_with_shortcut ON clip(shortcut) WHERE shortcut IS NOT NULL;"));
}

// Prefix indexes for word starts of one to three characters. Without them a word start
// makes the index gather and merge the entries of every word it begins, which for a letter
// or two is most of the history, on each keystroke; with them it reads one list and can
// answer for a few rows without reading the rest. The index is built again from the rows.
Result<void> v11(Connection &connection)
{
    if (Result<void> dropped = dropFullTextIndex(connection); !dropped)
        return dropped;
    const Result<void> created = createFullTextIndex(connection,
                                                     {QStringLiteral("text"), QStringLiteral("ocrText"),
                                                      QStringLiteral("title"), QStringLiteral("aiTerms")},
                                                     QStringLiteral(", prefix='1 2 3'"));
    if (!created)
        return created;
    return connection.execute(QStringLiteral("INSERT INTO clip_fts(clip_fts) VALUES ('optimize');"));
}

} // namespace

namespace Schema {

QList<Migration> migrations()
{
    return {
        {QStringLiteral("v1"), v1}, {QStringLiteral("v2"), v2}, {QStringLiteral("v3"), v3},
        {QStringLiteral("v4"), v4}, {QStringLiteral("v5"), v5}, {QStringLiteral("v6"), v6},
        {QStringLiteral("v7"), v7}, {QStringLiteral("v8"), v8}, {QStringLiteral("v9"), v9},
        {QStringLiteral("v10"), v10}, {QStringLiteral("v11"), v11},
    };
}

} // namespace Schema
