#pragma once

#include "HotKey.h"
#include "store/Store.h"

#include <functional>
#include <memory>
#include <vector>

// The global shortcuts users give single clips. The whole set is rebuilt from the store on
// every change of a clip's shortcut; a clip removed in between keeps its grab until then,
// and its key does nothing. Main thread only.
class ClipShortcuts {
public:
    using PasteAction = std::function<void(const Clip &)>;

    // The first id of the clips' keys: the i-th clip with a shortcut has 1000 + i.
    static constexpr quint32 firstId = 1000;

    ClipShortcuts(Store &store, PasteAction paste);

    // Drops every clip key and registers one per clip with a shortcut that parses. A store
    // error leaves none.
    void reload();

    // Drops every clip key (while a shortcut is recorded in Settings).
    void clear();

    // The combinations clips hold now, for the conflict checks; none on a store error.
    QList<KeyCombo> combos() const;

private:
    void pasteClip(const QString &id) const;

    Store &m_store;
    PasteAction m_paste;
    std::vector<std::unique_ptr<HotKey>> m_keys;
};
