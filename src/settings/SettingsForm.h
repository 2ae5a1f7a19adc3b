#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

// The pieces the settings tabs are built of.
namespace SettingsForm {

// A titled section; its controls go into the returned layout.
QVBoxLayout *section(QVBoxLayout &tab, const QString &title);

// An explanatory line in the caption size and the secondary colour, wrapping as it needs.
QLabel *note(const QString &text, QWidget *parent = nullptr);
// A caption in red: a refusal or a failure.
QLabel *errorNote(QWidget *parent = nullptr);
// Turns a note into a refusal in red, or back; it keeps its colour through palette changes.
void setWarning(QLabel *note, bool warning);

} // namespace SettingsForm
