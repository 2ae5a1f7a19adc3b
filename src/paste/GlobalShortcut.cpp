/*
 * Holds the names, preference keys and default combinations of the app-wide shortcuts, and decides
 * whether a new combination may be taken. A shortcut's combination is looked up through the
 * preferences on each call, with the default behind it. The two conflict checks get the clips'
 * combinations from the caller and the app-wide ones through a callable, and give back the message
 * of the first obstacle.
 */
#include "GlobalShortcut.h"

#include <QCoreApplication>

namespace {

QString alreadyTitled(const KeyCombo &combo, GlobalShortcut owner)
{
    return QCoreApplication::translate("GlobalShortcut", "%1 is already \"%2\"")
        .arg(combo.display(), GlobalShortcuts::title(owner));
}

QString alreadyAClipShortcut(const KeyCombo &combo)
{
    return QCoreApplication::translate("GlobalShortcut", "%1 is already a clip's shortcut").arg(combo.display());
}

} // namespace

namespace GlobalShortcuts {

QList<GlobalShortcut> all()
{
    return {GlobalShortcut::island, GlobalShortcut::library, GlobalShortcut::queue};
}

QString raw(GlobalShortcut shortcut)
{
    switch (shortcut) {
    case GlobalShortcut::island:
        return QStringLiteral("island");
    case GlobalShortcut::library:
        return QStringLiteral("library");
    case GlobalShortcut::queue:
        return QStringLiteral("queue");
    }
    // The switch has no default, so a compiler can warn about a value without a case. Reaching
    // this line is undefined behaviour: a new shortcut needs a case in each switch here and a
    // place in all().
    Q_UNREACHABLE();
}

QString preferenceKey(GlobalShortcut shortcut)
{
    // The raw name is part of the key, so renaming one leaves the combination stored under the old
    // name unread.
    return u"shortcut." + raw(shortcut);
}

QString title(GlobalShortcut shortcut)
{
    switch (shortcut) {
    case GlobalShortcut::island:
        return QCoreApplication::translate("GlobalShortcut", "Open the island");
    case GlobalShortcut::library:
        return QCoreApplication::translate("GlobalShortcut", "Open the Library");
    case GlobalShortcut::queue:
        return QCoreApplication::translate("GlobalShortcut", "Paste next in queue");
    }
    Q_UNREACHABLE();
}

KeyCombo defaultCombo(GlobalShortcut shortcut)
{
    // 0x1000 | 0x100 is 4352, so the Library's default has the stored form "4352:37". Key codes 9,
    // 37 and 45 are V, L and N on a US layout.
    const int controlCommand = KeyCombo::control | KeyCombo::command;
    switch (shortcut) {
    case GlobalShortcut::island:
        return {9, controlCommand};
    case GlobalShortcut::library:
        return {37, controlCommand};
    case GlobalShortcut::queue:
        return {45, controlCommand};
    }
    Q_UNREACHABLE();
}

KeyCombo current(GlobalShortcut shortcut)
{
    const std::optional<QString> stored = Prefs::shortcut(preferenceKey(shortcut));
    const std::optional<KeyCombo> parsed = stored ? KeyCombo::fromStorage(*stored) : std::nullopt;
    return parsed.value_or(defaultCombo(shortcut));
}

std::optional<QString> conflict(GlobalShortcut shortcut, const KeyCombo &candidate, const QList<KeyCombo> &clipCombos,
                                QuickPasteModifiers quick, const CurrentCombos &combos)
{
    if (!candidate.followsModifierRule())
        return modifierRuleMessage;
    for (const GlobalShortcut other : all()) {
        if (other != shortcut && combos(other) == candidate)
            return alreadyTitled(candidate, other);
    }
    // Key code and modifiers must both match: with the controlCommand choice, 4352:23 (digit 5) is
    // taken and 4352:22 (digit 6) is not.
    if (KeyCombo::quickPasteCombos(quick).contains(candidate))
        return QCoreApplication::translate("GlobalShortcut", "%1 is already used for quick paste").arg(candidate.display());
    if (clipCombos.contains(candidate))
        return alreadyAClipShortcut(candidate);
    return std::nullopt;
}

std::optional<QString> conflict(QuickPasteModifiers choice, const QList<KeyCombo> &clipCombos,
                                const CurrentCombos &combos)
{
    // Each digit goes through all checks before the next one, so a clip on digit 1 is reported
    // ahead of an app-wide shortcut on digit 2.
    for (const KeyCombo &combo : KeyCombo::quickPasteCombos(choice)) {
        if (!combo.followsModifierRule())
            return modifierRuleMessage;
        for (const GlobalShortcut shortcut : all()) {
            if (combos(shortcut) == combo)
                return alreadyTitled(combo, shortcut);
        }
        if (clipCombos.contains(combo))
            return alreadyAClipShortcut(combo);
    }
    return std::nullopt;
}

} // namespace GlobalShortcuts
