// The editing half of Store: a text clip rewritten by the user, and a clip typed anew.
#include "Store.h"

#include "ClipRow.h"

#include <algorithm>

namespace {

// Whether the text holds anything but whitespace and line breaks.
bool hasVisibleText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

Error emptyTextError()
{
    return Error{QStringLiteral("a clip needs some text")};
}

} // namespace

Result<Clip> Store::editText(const QString &id, const QString &text)
{
    if (!hasVisibleText(text))
        return emptyTextError();
    return m_database->write<Clip>([&](Connection &connection) -> Result<Clip> {
        Result<Statement> found = connection.statement(QStringLiteral("SELECT * FROM clip WHERE id = ?"), id);
        if (!found)
            return found.error();
        Result<QList<Clip>> rows = ClipRow::readAll(found.value());
        if (!rows)
            return rows.error();
        if (rows.value().isEmpty())
            return Error{QStringLiteral("the clip is no longer in the history")};
        Clip edited = rows.value().first();
        if (edited.kind != Clip::Kind::text)
            return Error{QStringLiteral("only text clips can be edited")};
        if (edited.text == text)
            return edited;

        const QString hash = Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, false, edited.createdAt)
                                 .hash;
        // The same text as another clip: the two become the edited one, which keeps its id
        // (and so its place in the paste queue and the Library's selection) and takes
        // whatever the other held that it lacks: the pin, the shortcut, the later use.
        Result<Statement> twin = connection.statement(QStringLiteral("SELECT * FROM clip WHERE hash = ?"), hash);
        if (!twin)
            return twin.error();
        Result<QList<Clip>> twins = ClipRow::readAll(twin.value());
        if (!twins)
            return twins.error();
        if (!twins.value().isEmpty()) {
            const Clip &other = twins.value().first();
            edited.pinned = edited.pinned || other.pinned;
            if (!edited.shortcut)
                edited.shortcut = other.shortcut;
            edited.lastUsedAt = std::max(edited.lastUsedAt, other.lastUsedAt);
            // Gone before the update: the hash and the shortcut are unique.
            if (Result<void> merged = connection.run(QStringLiteral("DELETE FROM clip WHERE id = ?"), other.id); !merged)
                return merged.error();
        }
        // The rich forms, the title and the terms told of the old text.
        edited.text = text;
        edited.hash = hash;
        edited.rtf.reset();
        edited.html.reset();
        edited.title.reset();
        edited.aiTerms.reset();
        edited.fromMCP = false;
        const Result<void> updated = connection.run(
            QStringLiteral("UPDATE clip SET text = ?, hash = ?, rtf = NULL, html = NULL, title = NULL, aiTerms = NULL,"
                           " fromMCP = 0, pinned = ?, shortcut = ?, lastUsedAt = ? WHERE id = ?"),
            edited.text, edited.hash, edited.pinned, edited.shortcut, ClipRow::formatDate(edited.lastUsedAt), edited.id);
        if (!updated)
            return updated.error();
        return edited;
    });
}

Result<Store::Added> Store::addTyped(const QString &text, const QDateTime &now)
{
    if (!hasVisibleText(text))
        return emptyTextError();
    return add(Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          false, now),
               std::nullopt);
}
