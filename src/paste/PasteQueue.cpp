/*
 * Keeps the queue as clip ids and saves the whole list on each change, before countChanged goes
 * out. Clips are looked up only when ids are taken or pruned.
 */
#include "PasteQueue.h"

#include "core/Prefs.h"

namespace {

bool exists(Store &store, const QString &id)
{
    const Result<std::optional<Clip>> clip = store.clip(id);
    return clip && clip.value().has_value();
}

} // namespace

PasteQueue::PasteQueue(QObject *parent) : QObject(parent), m_ids(Prefs::pasteQueue()) {}

void PasteQueue::append(const QList<Clip> &clips)
{
    for (const Clip &clip : clips) {
        m_ids.append(clip.id);
        save();
    }
    emit countChanged(count());
}

std::optional<Clip> PasteQueue::takeNext(Store &store)
{
    while (!m_ids.isEmpty()) {
        // The id is removed and saved before the lookup, so an unreadable one is not retried: of
        // two ids with the first gone, counts 1 and 0 are sent and the second clip returned.
        const QString id = m_ids.takeFirst();
        save();
        emit countChanged(count());
        const Result<std::optional<Clip>> clip = store.clip(id);
        if (clip && clip.value())
            return *clip.value();
    }
    return std::nullopt;
}

void PasteQueue::clear()
{
    m_ids.clear();
    save();
    emit countChanged(0);
}

void PasteQueue::prune(Store &store)
{
    QStringList kept;
    for (const QString &id : std::as_const(m_ids)) {
        if (exists(store, id))
            kept.append(id);
    }
    // Filtering only drops ids, so equal sizes mean an unchanged list.
    if (kept.size() < m_ids.size()) {
        m_ids = kept;
        save();
    }
    emit countChanged(count());
}

void PasteQueue::save()
{
    Prefs::setPasteQueue(m_ids);
}
