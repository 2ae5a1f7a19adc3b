#pragma once

#include "KeyCombo.h"

#include <QtGlobal>

#include <functional>
#include <optional>

// One global shortcut of the program, registered with the desktop's hot-key service for as
// long as the object lives. A press runs the action on the main thread, after the service
// has returned, looked up by id at that moment: an id whose key was released meanwhile
// does nothing. Main thread only.
class HotKey {
public:
    using Action = std::function<void()>;

    // Registers the combination under id; a refusal is logged as
    // "hotkey <id> not registered (<status>)" and the object stays, without a grab. Without
    // a hot-key service nothing is registered or logged.
    HotKey(quint32 id, const KeyCombo &combo, Action action);
    ~HotKey();
    HotKey(const HotKey &) = delete;
    HotKey &operator=(const HotKey &) = delete;

private:
    quint32 m_id;
    std::optional<quint64> m_handle;
};
