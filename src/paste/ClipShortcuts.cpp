#include "ClipShortcuts.h"

ClipShortcuts::ClipShortcuts(Store &store, PasteAction paste) : m_store(store), m_paste(std::move(paste)) {}

void ClipShortcuts::reload()
{
    clear();
    const Result<QList<Clip>> clips = m_store.clipsWithShortcuts();
    if (!clips)
        return;
    for (qsizetype i = 0; i < clips.value().size(); ++i) {
        const Clip &clip = clips.value()[i];
        // A clip whose text does not parse keeps its position, so ids do not shift.
        const std::optional<KeyCombo> combo = KeyCombo::fromStorage(clip.shortcut.value_or(QString()));
        if (!combo)
            continue;
        m_keys.push_back(std::make_unique<HotKey>(firstId + quint32(i), *combo,
                                                  [this, id = clip.id] { pasteClip(id); }));
    }
}

void ClipShortcuts::clear()
{
    m_keys.clear();
}

QList<KeyCombo> ClipShortcuts::combos() const
{
    const Result<QList<Clip>> clips = m_store.clipsWithShortcuts();
    QList<KeyCombo> combos;
    if (!clips)
        return combos;
    for (const Clip &clip : clips.value()) {
        if (const std::optional<KeyCombo> combo = KeyCombo::fromStorage(clip.shortcut.value_or(QString())))
            combos.append(*combo);
    }
    return combos;
}

void ClipShortcuts::pasteClip(const QString &id) const
{
    // Read afresh: the clip may have changed or gone since the keys were made.
    const Result<std::optional<Clip>> clip = m_store.clip(id);
    if (clip && clip.value())
        m_paste(*clip.value());
}
