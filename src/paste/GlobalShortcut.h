#pragma once

#include "KeyCombo.h"
#include "core/Prefs.h"

#include <functional>
#include <optional>

// The program's three app-wide shortcuts, in the order of every list and check.
enum class GlobalShortcut { island, library, queue };

namespace GlobalShortcuts {

// The message when a combination breaks the modifier rule.
inline const QString modifierRuleMessage = QStringLiteral("Hold Super, or Ctrl and Alt together");

QList<GlobalShortcut> all();
QString raw(GlobalShortcut shortcut);           // "island", "library", "queue"
QString preferenceKey(GlobalShortcut shortcut); // "shortcut." + raw
QString title(GlobalShortcut shortcut);         // "Open the island", ...
KeyCombo defaultCombo(GlobalShortcut shortcut);

// The stored combination, or the default when it is absent or does not parse.
KeyCombo current(GlobalShortcut shortcut);

using CurrentCombos = std::function<KeyCombo(GlobalShortcut)>;

// Why the candidate cannot become the shortcut's combination, or none. First hit wins:
// the modifier rule, another app-wide shortcut, quick paste, a clip's shortcut. The
// shortcut's own current combination never conflicts.
std::optional<QString> conflict(GlobalShortcut shortcut, const KeyCombo &candidate, const QList<KeyCombo> &clipCombos,
                                QuickPasteModifiers quick, const CurrentCombos &combos = current);

// Why the quick-paste choice cannot be taken, or none: the first of its five combinations
// that breaks the rule or is taken by an app-wide shortcut or a clip decides.
std::optional<QString> conflict(QuickPasteModifiers choice, const QList<KeyCombo> &clipCombos,
                                const CurrentCombos &combos = current);

} // namespace GlobalShortcuts
