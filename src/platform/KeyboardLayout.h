#pragma once

#include <QString>

namespace platform {

// Names keys as the current keyboard layout types them.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The character the key types without modifiers, upper-cased; empty when it types none.
    virtual QString characterForKeyCode(quint32 keyCode) const = 0;
};

} // namespace platform
