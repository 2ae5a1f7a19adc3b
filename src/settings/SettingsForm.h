#pragma once

#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QHBoxLayout;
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

// A tab's sections, built one under the other in a layout of their own, laid out in the tab
// in one column, or in two side by side (the first inFirst sections, then the others) for
// a large font on a low screen. Tab goes down the first column, then down the second.
class Sections {
public:
    Sections(QWidget &tab, QVBoxLayout *built, int inFirst);

    void setColumns(int columns);
    int columns() const { return m_columns; }

private:
    QWidget &m_tab;
    QHBoxLayout *m_row;
    QVBoxLayout *m_first;
    QVBoxLayout *m_second;
    QList<QWidget *> m_sections;
    int m_inFirst;
    int m_columns = 0;
};

} // namespace SettingsForm
