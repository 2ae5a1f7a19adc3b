#pragma once

#include "Clip.h"
#include "Database.h"

// How a Clip maps to a row of "clip": one column per field, optional fields NULL, booleans
// 0/1, kind as its raw text, dates as UTC text "yyyy-MM-dd HH:mm:ss.SSS".
namespace ClipRow {

QString formatDate(const QDateTime &date);
// None when the text is not such a date ("yyyy-MM-dd HH:mm:ss" without milliseconds is accepted).
std::optional<QDateTime> parseDate(const QString &text);

// The clip in the statement's current row, or a decoding error (an unknown kind, a
// required column missing or NULL, a malformed date).
Result<Clip> read(const Statement &row);

// Every clip the statement yields. A row that cannot be decoded (a kind from a newer
// version, say) is left out and logged once, so the rest of the history still lists.
Result<QList<Clip>> readAll(Statement &statement);

// Inserts the clip as a new row.
Result<void> insert(Connection &connection, const Clip &clip);

} // namespace ClipRow
