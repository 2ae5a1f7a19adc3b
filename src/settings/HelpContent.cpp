/*
 * Searches the manual and settles which page is shown. Each topic is flattened into one
 * lower-cased string, the query is trimmed and lower-cased to match, and filtered() keeps the
 * topics whose string contains it. Its result goes to selectionAfterFilter(), which needs distinct
 * topic ids to keep the right page selected.
 */
#include "HelpContent.h"

#include <algorithm>

QString HelpTopic::searchText() const
{
    QStringList parts{title};
    for (const HelpBlock &block : blocks) {
        switch (block.kind) {
        case HelpBlock::Kind::heading:
        case HelpBlock::Kind::paragraph:
            parts.append(block.text);
            break;
        case HelpBlock::Kind::bullets:
            parts.append(block.items.join(u' '));
            break;
        case HelpBlock::Kind::keys: {
            QStringList rows;
            for (const auto &[key, description] : block.rows)
                rows.append(key + u' ' + description);
            parts.append(rows.join(u' '));
            break;
        }
        }
    }
    // The single space between parts lets a query run across blocks: a title "The island" followed
    // by a text "Press" is found by "island press".
    return parts.join(u' ').toLower();
}

namespace HelpContent {

namespace {

// Only spaces and tabs count as blank around a query, as in the island's search.
QString trimmedQuery(const QString &query)
{
    qsizetype begin = 0;
    qsizetype end = query.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(query[begin]))
        ++begin;
    while (end > begin && blank(query[end - 1]))
        --end;
    return query.mid(begin, end - begin);
}

} // namespace

QList<HelpTopic> filtered(const QList<HelpTopic> &topics, const QString &query)
{
    const QString needle = trimmedQuery(query).toLower();
    if (needle.isEmpty())
        return topics;
    QList<HelpTopic> matches;
    std::copy_if(topics.cbegin(), topics.cend(), std::back_inserter(matches),
                 [&](const HelpTopic &topic) { return topic.searchText().contains(needle); });
    return matches;
}

std::optional<QString> selectionAfterFilter(const QList<HelpTopic> &matches, const std::optional<QString> &selection)
{
    // The call to first() below needs a non-empty list.
    if (matches.isEmpty())
        return selection;
    // A selection that the filter dropped fails this test and gives way to the first match.
    if (selection && std::any_of(matches.cbegin(), matches.cend(),
                                 [&](const HelpTopic &topic) { return topic.id == *selection; }))
        return selection;
    return matches.first().id;
}

} // namespace HelpContent
