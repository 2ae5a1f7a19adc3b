#pragma once

#include <QString>

// The modifier pair held with 1 to 5 for quick paste, stored under "quickPasteModifiers"
// by its raw text. Titles, labels and key bits live with the key combinations.
enum class QuickPasteModifiers { controlCommand, controlOption, optionCommand };

namespace QuickPasteModifiersText {

QString raw(QuickPasteModifiers modifiers);

// Any text that is not one of the three raw values reads as controlCommand.
QuickPasteModifiers fromRaw(const QString &raw);

} // namespace QuickPasteModifiersText
