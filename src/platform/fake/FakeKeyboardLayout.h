#pragma once

#include "platform/KeyboardLayout.h"

#include <QMap>

namespace platform {

// A keyboard layout given as a table of key code → character.
class FakeKeyboardLayout : public KeyboardLayout {
public:
    void setCharacter(quint32 keyCode, const QString &character) { m_characters.insert(keyCode, character); }

    // Scan codes are taken to be the portable key codes themselves.
    void setScanCodesUnknown(bool unknown) { m_scanCodesUnknown = unknown; }

    QString characterForKeyCode(quint32 keyCode) const override { return m_characters.value(keyCode); }

    std::optional<int> keyCodeForScanCode(quint32 nativeScanCode) const override
    {
        return m_scanCodesUnknown ? std::nullopt : std::optional<int>(int(nativeScanCode));
    }

private:
    QMap<quint32, QString> m_characters;
    bool m_scanCodesUnknown = false;
};

} // namespace platform
