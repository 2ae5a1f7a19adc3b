#pragma once

#include <QString>
#include <QStringList>

// Blanks key, token and password forms in text handed to AI tools, and matches search words
// against what the tool is allowed to see. Pure functions; safe from any thread. Lengths
// are counted in user-perceived characters.
namespace Redactor {

inline const QString marker = QStringLiteral("[redacted]");

// The longest text examined; longer values are cut to it.
constexpr qsizetype maxExamined = 200000;

// The pattern pass alone: every known secret form replaced by the marker.
QString redactFormats(const QString &text);

// The pattern pass, then a value that on its own looks like a bare key or password is
// replaced as a whole.
QString redact(const QString &text);

// A file path, blanked folder by folder: known forms inside each (a folder named
// "password=…"), and a folder or file name that looks like a generated password or key.
QString redactPath(const QString &path);

// An app name, a terminal pane's title or a project, blanked word by word as redactPath()
// blanks folders: ordinary names with digits and dashes ("api-v2-2025") stay.
QString redactName(const QString &name);

// Whether redact() changes the text.
bool containsSecret(const QString &text);

// Whether the whole value (trimmed) looks like a key or a password rather than a word,
// a name, a hash, an address or a version.
bool looksLikeBareSecret(const QString &text);

// The words of a text, folded for matching: case and diacritics removed, split at every
// character that is not a letter, mark or digit.
QStringList tokens(const QString &text);

// Whether every word of the query starts some word of the visible text. An empty query matches.
bool queryMatches(const QString &query, const QString &visibleText);

} // namespace Redactor
