#pragma once

#include <QString>

#include <optional>

namespace platform {

// Names keys as the current keyboard layout types them.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The character the key types without modifiers, upper-cased; empty when it types none.
    virtual QString characterForKeyCode(quint32 keyCode) const = 0;

    // The portable key code of the key a key event came from (Qt's native scan code of the
    // event); none for a key without one.
    virtual std::optional<int> keyCodeForScanCode(quint32 nativeScanCode) const = 0;
};

} // namespace platform
