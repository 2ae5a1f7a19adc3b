#pragma once

#include "store/Store.h"

#include <QObject>
#include <QStringList>

#include <optional>

// Clips lined up to be pasted one per press of the queue shortcut, first in first out.
// The ids are saved under "pasteQueue" after every change, so the queue survives a
// restart; ids whose clips are gone stay until pruned and are skipped when their turn
// comes. Main thread only.
class PasteQueue : public QObject {
    Q_OBJECT
public:
    // Filled from the preferences (empty when unset or not a list of text).
    explicit PasteQueue(QObject *parent = nullptr);

    const QStringList &ids() const { return m_ids; }
    int count() const { return int(m_ids.size()); }

    // Appends the clips in order; the same clip may be queued more than once.
    void append(const QList<Clip> &clips);

    // Takes ids off the front until one names a clip the store can read, and returns that
    // clip. None when the queue ran empty.
    std::optional<Clip> takeNext(Store &store);

    void clear();

    // Drops the ids whose clips the store cannot read, keeping order and repeats.
    void prune(Store &store);

signals:
    void countChanged(int count);

private:
    void save();

    QStringList m_ids;
};
