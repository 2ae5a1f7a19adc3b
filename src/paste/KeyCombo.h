#pragma once

#include "core/QuickPasteModifiers.h"

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

// A key plus modifier keys: every shortcut of the program. Stored as "<modifiers>:<key code>"
// with the portable key codes and modifier bits (4352:9 is the island's default), so a
// stored shortcut means the same key on every keyboard layout.
struct KeyCombo {
    // Modifier bits. On Linux Command is Ctrl (the key apps use for their own shortcuts),
    // Control is Super (the key they leave free), Option is Alt.
    static constexpr int command = 0x100;
    static constexpr int shift = 0x200;
    static constexpr int option = 0x800;
    static constexpr int control = 0x1000;

    int keyCode = 0;
    int modifiers = 0;

    bool operator==(const KeyCombo &) const = default;

    // "4352:9"; none unless exactly two integers remain after dropping empty and
    // unconvertible pieces.
    static std::optional<KeyCombo> fromStorage(const QString &text);
    QString storage() const;

    // The written form, "Ctrl+Super+V" (Ctrl, Alt, Shift, Super, then the key). Linux has
    // one form for menus and for buttons, so display() and plainName() agree.
    QString plainName() const;
    QString display() const;

    // The key's name: the fixed table of named keys, else the character the key types on
    // the current keyboard layout (upper-cased), else "?".
    static QString keyName(int keyCode);

    // The combination of a key press: none unless Ctrl, Alt or Super is held (Shift alone
    // makes no shortcut). Qt's modifiers map as Ctrl = Command, Meta = Control, Alt = Option.
    static std::optional<KeyCombo> fromEvent(int keyCode, Qt::KeyboardModifiers modifiers);

    // Super, or Ctrl and Alt together (Shift may be added): the keys apps leave free.
    bool followsModifierRule() const;

    // The five quick-paste combinations: the digits 1 to 5 with the choice's modifiers.
    static QList<KeyCombo> quickPasteCombos(QuickPasteModifiers choice);

    // The combinations the program uses now: the island, Library and queue shortcuts, then
    // the five quick-paste combinations (all read from the preferences).
    static QList<KeyCombo> reserved();
};

// The quick-paste choices' modifiers and labels.
namespace QuickPaste {

QList<QuickPasteModifiers> choices();
int mask(QuickPasteModifiers choice);
// "Ctrl+Super", "Super+Alt", "Ctrl+Alt"
QString label(QuickPasteModifiers choice);

// The key codes of the digits 1 to 5 on the main row (the digit 5 is 23, not 22).
inline constexpr int digitKeyCodes[5] = {18, 19, 20, 21, 23};

} // namespace QuickPaste
