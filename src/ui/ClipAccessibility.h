#pragma once

#include "store/Clip.h"

#include <QString>

class QWidget;

// What a screen reader says for the windows' custom-drawn clip rows and their lists, the
// island and the Library alike.
namespace ClipAccessibility {

// The most characters of a clip's text a row's announcement reads out: enough to tell
// clips apart, never a whole document.
inline constexpr qsizetype spokenLength = 120;

// One row read out: "<position>, <kind>, <title or preview>, from <app>, pinned"; the app
// and "pinned" only when the clip has them.
QString describe(const Clip &clip, int position);

// "No clips", "1 clip", "3 clips", or with a search "No clips match", "1 clip matches",
// "3 clips match".
QString countText(int count, bool searching);

// Tells a screen reader that the list's count changed: the control keeping the keyboard
// (the search field) takes the text as its description and says so, and a reader speaks it
// without the focus moving.
void announce(QWidget *focusHolder, const QString &text);

} // namespace ClipAccessibility
