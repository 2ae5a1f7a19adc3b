/*
 * Wraps one compiled SQLite statement from binding through stepping to reading columns. A
 * PreparedStatement owns the sqlite3_stmt and its lookup tables, while a Statement borrows it and
 * hands it back on destruction, so the compiled form can be reused. Bind parameters first, then
 * step, and read columns only while a row is current. Column readers accept the -1 of a failed
 * name lookup and treat it like NULL.
 */
#include "Statement.h"

#include <sqlite3.h>

// Maps column names to positions once per compilation. If two result columns share a name, the
// later position replaces the earlier one.
PreparedStatement::PreparedStatement(sqlite3_stmt *statement) : stmt(statement)
{
    const int count = sqlite3_column_count(stmt);
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns.insert(QByteArray(sqlite3_column_name(stmt, i)), i);
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3 *db, std::shared_ptr<PreparedStatement> prepared)
    : m_db(db), m_prepared(std::move(prepared)), m_stmt(m_prepared->stmt)
{
    // StatementCache checks this flag, so a second request for the same SQL compiles its own copy
    // instead of disturbing this one's cursor.
    m_prepared->lent = true;
}

Statement::~Statement()
{
    if (!m_prepared) // moved from
        return;
    // Resetting ends the cursor and clearing drops the bound values, so the next borrower starts
    // clean. Both come before the statement is marked free.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_prepared->lent = false;
}

Result<std::shared_ptr<PreparedStatement>> Statement::compile(sqlite3 *db, const QString &sql, bool persistent)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const unsigned flags = persistent ? SQLITE_PREPARE_PERSISTENT : 0;
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), flags, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return Error{QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db)};
    }
    return std::make_shared<PreparedStatement>(stmt);
}

Statement &Statement::bind(int index, std::nullptr_t)
{
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

Statement &Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement &Statement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when this
    // returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement &Statement::bind(int index, const QByteArray &value)
{
    // A zero-length blob must still be a blob, not NULL: bind it from a non-null pointer.
    static const char empty = 0;
    sqlite3_bind_blob(m_stmt, index, value.isEmpty() ? &empty : value.constData(), int(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Result<bool> Statement::step()
{
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        return lastError();
    }
}

Result<void> Statement::run()
{
    return forEachRow([](const Statement &) {});
}

Result<void> Statement::forEachRow(const std::function<void(const Statement &row)> &visit)
{
    for (;;) {
        const Result<bool> row = step();
        if (!row)
            return row.error();
        if (!row.value())
            return {};
        // The row passed is this statement itself, so the visitor must copy what it needs before
        // the next step.
        visit(*this);
    }
}

int Statement::columnIndex(const char *column) const
{
    return m_prepared->columns.value(QByteArray::fromRawData(column, qsizetype(strlen(column))), -1);
}

// Layouts are remembered by the address of the names array, not its contents. Callers must
// therefore pass an array that outlives the compiled statement and never changes.
std::span<const int> Statement::columns(std::span<const char *const> names) const
{
    std::vector<PreparedStatement::Layout> &layouts = m_prepared->layouts;
    for (const PreparedStatement::Layout &layout : layouts) {
        if (layout.names == names.data())
            return layout.positions;
    }
    std::vector<int> positions;
    positions.reserve(names.size());
    for (const char *name : names)
        positions.push_back(columnIndex(name));
    // Growing the list moves the position vectors, not their storage: spans handed out
    // earlier stay valid.
    layouts.push_back({names.data(), std::move(positions)});
    return layouts.back().positions;
}

bool Statement::isNullAt(int column) const
{
    return column < 0 || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::integerAt(int column) const
{
    return column < 0 ? 0 : sqlite3_column_int64(m_stmt, column);
}

std::optional<qint64> Statement::optionalIntegerAt(int column) const
{
    if (isNullAt(column))
        return std::nullopt;
    return integerAt(column);
}

QString Statement::textAt(int column) const
{
    if (column < 0)
        return {};
    // The text call comes first because it may convert the value to UTF-8, and the byte count must
    // describe the converted form.
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(utf8, sqlite3_column_bytes(m_stmt, column));
}

std::optional<QString> Statement::optionalTextAt(int column) const
{
    if (isNullAt(column))
        return std::nullopt;
    return textAt(column);
}

std::optional<QByteArray> Statement::optionalBlobAt(int column) const
{
    if (isNullAt(column))
        return std::nullopt;
    // SQLite returns a null pointer for a zero-length blob, which becomes an empty array here,
    // still distinct from the nullopt of NULL.
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(bytes, sqlite3_column_bytes(m_stmt, column));
}

// Reads the connection's most recent error, so call it before any other SQLite call on that
// connection.
Error Statement::lastError() const
{
    return Error{QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_errcode(m_db)};
}
