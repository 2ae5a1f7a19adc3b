/*
 * Converts key combinations between stored text, Qt key events and names for the user, and lists
 * the ones quick paste uses. Qt's modifiers are translated to the portable bits in fromEvent(),
 * and comparisons then work on key code and bits alone. The name of a key outside the fixed table
 * is asked from the keyboard layout service on each call, so the shown text can change with the
 * layout while the stored form stays the same.
 */
#include "KeyCombo.h"

#include "GlobalShortcut.h"
#include "platform/KeyboardLayout.h"
#include "platform/Services.h"

#include <QRegularExpression>

namespace {

struct NamedKey {
    int keyCode;
    const char16_t *name;
};

// Searched before the layout is asked, so Space, for one, shows as a word and not as a blank.
const NamedKey namedKeys[] = {
    {36, u"Return"}, {48, u"Tab"},  {49, u"Space"}, {51, u"Delete"}, {53, u"Esc"},  {122, u"F1"}, {120, u"F2"},
    {99, u"F3"},     {118, u"F4"},  {96, u"F5"},    {97, u"F6"},     {98, u"F7"},   {100, u"F8"}, {101, u"F9"},
    {109, u"F10"},   {103, u"F11"}, {111, u"F12"},  {123, u"←"},     {124, u"→"},   {126, u"↑"},  {125, u"↓"},
};

} // namespace

std::optional<KeyCombo> KeyCombo::fromStorage(const QString &text)
{
    // A piece converts when it is an optional sign then digits, nothing else (no blanks).
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    QList<int> numbers;
    // Pieces are filtered before they are counted: "x:4352::9" still gives 4352 and 9, while
    // "4352:9:1" leaves three numbers and is refused.
    for (const QString &piece : text.split(u':', Qt::SkipEmptyParts)) {
        bool converted = false;
        // Digits beyond the int range match the pattern but fail in toInt(), so the piece is
        // dropped and "4352:99999999999" gives no combination.
        const int number = integer.match(piece).hasMatch() ? piece.toInt(&converted) : 0;
        if (converted)
            numbers.append(number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    // The text has the modifiers first and the struct has the key code first, hence the swapped
    // indexes.
    return KeyCombo{numbers[1], numbers[0]};
}

QString KeyCombo::storage() const
{
    return QString::number(modifiers) + u':' + QString::number(keyCode);
}

QString KeyCombo::plainName() const
{
    QString name;
    if (modifiers & command)
        name += u"Ctrl+";
    if (modifiers & option)
        name += u"Alt+";
    if (modifiers & shift)
        name += u"Shift+";
    if (modifiers & control)
        name += u"Super+";
    return name + keyName(keyCode);
}

QString KeyCombo::display() const
{
    return plainName();
}

QString KeyCombo::keyName(int keyCode)
{
    for (const NamedKey &key : namedKeys) {
        if (key.keyCode == keyCode)
            return QString::fromUtf16(key.name);
    }
    if (const platform::KeyboardLayout *layout = platform::services().keyboardLayout) {
        const QString typed = layout->characterForKeyCode(quint32(keyCode));
        if (!typed.isEmpty())
            return typed.toUpper();
    }
    return QStringLiteral("?");
}

std::optional<KeyCombo> KeyCombo::fromEvent(int keyCode, Qt::KeyboardModifiers flags)
{
    // Only these four flags are carried over, so others, such as Qt's keypad flag, cannot make
    // equal combinations differ. Ctrl, Shift and Super together give 0x100 | 0x200 | 0x1000, which
    // is 4864.
    int bits = 0;
    if (flags & Qt::MetaModifier)
        bits |= control;
    if (flags & Qt::AltModifier)
        bits |= option;
    if (flags & Qt::ShiftModifier)
        bits |= shift;
    if (flags & Qt::ControlModifier)
        bits |= command;
    if (!(bits & (control | option | command)))
        return std::nullopt;
    return KeyCombo{keyCode, bits};
}

bool KeyCombo::followsModifierRule() const
{
    // Alt needs Ctrl or Super beside it; without Alt, Super must be held. So Ctrl alone (0x100)
    // and Alt alone (0x800) fail, and Ctrl+Alt (0x900) passes.
    if (modifiers & option)
        return modifiers & (control | command);
    return modifiers & control;
}

QList<KeyCombo> KeyCombo::quickPasteCombos(QuickPasteModifiers choice)
{
    QList<KeyCombo> combos;
    // Only the key code differs among the five: controlOption has the mask 6144 and gives 6144:18,
    // 19, 20, 21 and 23.
    for (const int digit : QuickPaste::digitKeyCodes)
        combos.append({digit, QuickPaste::mask(choice)});
    return combos;
}

QList<KeyCombo> KeyCombo::reserved()
{
    QList<KeyCombo> combos;
    // Duplicates are not removed: a combination held twice is listed twice.
    for (const GlobalShortcut shortcut : GlobalShortcuts::all())
        combos.append(GlobalShortcuts::current(shortcut));
    return combos + quickPasteCombos(Prefs::quickPasteModifiers());
}

namespace QuickPaste {

QList<QuickPasteModifiers> choices()
{
    return {QuickPasteModifiers::controlCommand, QuickPasteModifiers::controlOption, QuickPasteModifiers::optionCommand};
}

int mask(QuickPasteModifiers choice)
{
    switch (choice) {
    case QuickPasteModifiers::controlCommand:
        return KeyCombo::control | KeyCombo::command;
    case QuickPasteModifiers::controlOption:
        return KeyCombo::control | KeyCombo::option;
    case QuickPasteModifiers::optionCommand:
        return KeyCombo::option | KeyCombo::command;
    }
    Q_UNREACHABLE();
}

QString label(QuickPasteModifiers choice)
{
    switch (choice) {
    case QuickPasteModifiers::controlCommand:
        return QStringLiteral("Ctrl+Super");
    case QuickPasteModifiers::controlOption:
        return QStringLiteral("Super+Alt");
    case QuickPasteModifiers::optionCommand:
        return QStringLiteral("Ctrl+Alt");
    }
    Q_UNREACHABLE();
}

} // namespace QuickPaste
