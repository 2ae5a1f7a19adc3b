#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A compiled SQLite statement with its column names; finalised when the last owner lets go.
struct PreparedStatement {
    PreparedStatement(sqlite3_stmt *stmt);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // The positions of a table of column names, resolved once for this statement.
    struct Layout {
        const char *const *names;
        std::vector<int> positions;
    };

    sqlite3_stmt *const stmt;
    QHash<QByteArray, int> columns;
    // Few entries: one per row reader that has read this statement.
    std::vector<Layout> layouts;
    bool lent = false; // in use by a Statement right now
};

// One use of a prepared statement: parameters are bound by position (1-based) and columns of
// the current row read by position (0-based) or by name. Going out of scope resets the
// statement for its next use.
class Statement {
public:
    Statement(sqlite3 *db, std::shared_ptr<PreparedStatement> prepared);
    Statement(Statement &&other) noexcept = default;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    ~Statement();

    // Compiles sql on the connection, or returns the error. persistent: kept for many uses.
    static Result<std::shared_ptr<PreparedStatement>> compile(sqlite3 *db, const QString &sql, bool persistent);

    Statement &bind(int index, std::nullptr_t);
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, int value) { return bind(index, qint64(value)); }
    Statement &bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, const QByteArray &value);
    template <typename T>
    Statement &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    // Binds every argument in order, from parameter 1.
    template <typename... Args>
    Statement &bindAll(const Args &...args)
    {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // Advances to the next row: true when there is one, false when the statement is done.
    Result<bool> step();

    // Runs the statement to its end, ignoring any rows.
    Result<void> run();

    // Runs the statement to its end, handing each row to the visitor.
    Result<void> forEachRow(const std::function<void(const Statement &row)> &visit);

    // The positions of the named columns in this statement's rows, -1 for a column it does
    // not have. Resolved by name once per compiled statement and kept with it, so a reader
    // of many rows pays no name lookup per row. `names` identifies the table by its address:
    // it must be a static array that lives as long as the program.
    std::span<const int> columns(std::span<const char *const> names) const;

    // Columns of the current row by position (0-based); a position of -1 reads as NULL.
    bool isNullAt(int index) const;
    qint64 integerAt(int index) const;
    std::optional<qint64> optionalIntegerAt(int index) const;
    QString textAt(int index) const;
    std::optional<QString> optionalTextAt(int index) const;
    std::optional<QByteArray> optionalBlobAt(int index) const;

    // Columns of the current row by name, looked up on each call: for queries of a few rows.
    // A column the statement does not have reads as NULL.
    bool isNull(const char *column) const { return isNullAt(columnIndex(column)); }
    qint64 integer(const char *column) const { return integerAt(columnIndex(column)); }
    std::optional<qint64> optionalInteger(const char *column) const { return optionalIntegerAt(columnIndex(column)); }
    QString text(const char *column) const { return textAt(columnIndex(column)); }
    std::optional<QString> optionalText(const char *column) const { return optionalTextAt(columnIndex(column)); }
    std::optional<QByteArray> optionalBlob(const char *column) const { return optionalBlobAt(columnIndex(column)); }

private:
    int columnIndex(const char *column) const;
    Error lastError() const;

    sqlite3 *m_db = nullptr;
    std::shared_ptr<PreparedStatement> m_prepared;
    sqlite3_stmt *m_stmt = nullptr;
};
