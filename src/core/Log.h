#pragma once

#include <QString>

// The app's diagnostic log: $XDG_STATE_HOME/Snipwell/Snipwell.log, one line per event,
// "<UTC time, ISO 8601 with Z> <message>". Lines carry event words, counts and clip
// summaries, never clip contents. Safe to call from any thread.
namespace Log {

// A log past this size is moved to "<name>.1" (replacing an older one) before the next line.
constexpr qint64 rotationSize = 5 * 1024 * 1024;

// The log file's path.
QString path();

// Moves the log file at the path aside once it is larger than rotationSize or is not a
// regular file (a FIFO, a link). Errors are ignored.
void rotateIfNeeded(const QString &filePath);

// Appends the bytes to the log file at the path now, on the caller's thread, after
// rotateIfNeeded; creates the file (and its folder) private to the user. Opening never
// blocks and never follows a link: what is not a regular file is not written to. Shared by
// the MCP access log; errors are ignored.
void append(const QString &filePath, const QByteArray &bytes);

// Returns at once; the line is appended later on the log's own serial queue, in call order.
// File errors are swallowed: logging never fails the caller.
void write(const QString &message);

// Blocks until every line written before this call is in the file (used at quit and by tests).
void drain();

} // namespace Log
