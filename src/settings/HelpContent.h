#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One piece of a help topic. Paragraphs and bullet items are inline Markdown: **bold** and
// `code`, nothing else.
struct HelpBlock {
    enum class Kind { heading, paragraph, bullets, keys };
    using KeyRow = std::pair<QString, QString>; // key combination, what it does

    Kind kind = Kind::paragraph;
    QString text;        // heading, paragraph
    QStringList items;   // bullets
    QList<KeyRow> rows;  // keys

    static HelpBlock heading(const QString &text) { return {Kind::heading, text, {}, {}}; }
    static HelpBlock paragraph(const QString &text) { return {Kind::paragraph, text, {}, {}}; }
    static HelpBlock bullets(const QStringList &items) { return {Kind::bullets, {}, items, {}}; }
    static HelpBlock keys(const QList<KeyRow> &rows) { return {Kind::keys, {}, {}, rows}; }

    bool operator==(const HelpBlock &) const = default;
};

// A page of the built-in manual.
struct HelpTopic {
    QString id;     // stable key
    QString title;
    QString symbol; // one of the program's symbols (resources/symbols), drawn beside the title
    QList<HelpBlock> blocks;

    bool operator==(const HelpTopic &) const = default;

    // What a query is matched against: the title and one text per block (a bullet list's
    // items, a key table's rows as key and description), joined by spaces, lower-cased.
    QString searchText() const;
};

namespace HelpContent {

// The topic that explains how pasting and shortcuts reach other apps, X11 and Wayland.
inline const QString sessionsTopicId = QStringLiteral("sessions");

// The manual, in reading order. Shortcut names are written from the default combinations
// on the current keyboard layout, so build it after the desktop services are installed.
QList<HelpTopic> topics();

// The topics whose search text contains the query, trimmed of spaces and tabs and
// lower-cased, in their order; all of them for an empty query.
QList<HelpTopic> filtered(const QList<HelpTopic> &topics, const QString &query);

// The selection once the list shows `matches`: kept when nothing matches or when it is among
// the matches, else the first match.
std::optional<QString> selectionAfterFilter(const QList<HelpTopic> &matches, const std::optional<QString> &selection);

} // namespace HelpContent
