/*
 * Turns the quick-paste modifier choice into its stored text and back, so that fromRaw(raw(m))
 * gives m again for each of the three values.
 */
#include "QuickPasteModifiers.h"

namespace QuickPasteModifiersText {

QString raw(QuickPasteModifiers modifiers)
{
    switch (modifiers) {
    case QuickPasteModifiers::controlCommand:
        return QStringLiteral("controlCommand");
    case QuickPasteModifiers::controlOption:
        return QStringLiteral("controlOption");
    case QuickPasteModifiers::optionCommand:
        return QStringLiteral("optionCommand");
    }
    // With no default case, compilers can warn when an enumerator lacks a text.
    Q_UNREACHABLE();
}

QuickPasteModifiers fromRaw(const QString &raw)
{
    if (raw == u"controlOption")
        return QuickPasteModifiers::controlOption;
    if (raw == u"optionCommand")
        return QuickPasteModifiers::optionCommand;
    return QuickPasteModifiers::controlCommand;
}

} // namespace QuickPasteModifiersText
