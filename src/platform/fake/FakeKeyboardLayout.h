#pragma once

#include "platform/KeyboardLayout.h"

#include <QMap>

namespace platform {

// A keyboard layout given as a table of key code → character.
class FakeKeyboardLayout : public KeyboardLayout {
public:
    void setCharacter(quint32 keyCode, const QString &character) { m_characters.insert(keyCode, character); }

    QString characterForKeyCode(quint32 keyCode) const override { return m_characters.value(keyCode); }

private:
    QMap<quint32, QString> m_characters;
};

} // namespace platform
