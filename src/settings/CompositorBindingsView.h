#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Where the program cannot register its own shortcuts (a Wayland session without the
// shortcuts portal), the lines to paste into the compositor's configuration, with a Copy
// button, and on GNOME a button that adds them to GNOME's custom shortcuts. Hidden elsewhere.
class CompositorBindingsView : public QWidget {
    Q_OBJECT
public:
    explicit CompositorBindingsView(QWidget *parent = nullptr);

    // Shows the lines for the shortcuts the preferences hold now, or hides the view when the
    // program's own shortcuts work in this session.
    void refresh();

    QComboBox *syntaxPicker() const { return m_syntax; }
    QPlainTextEdit *linesField() const { return m_lines; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *gnomeButton() const { return m_gnome; }
    QLabel *gnomeNote() const { return m_gnomeNote; }

private:
    void addToGnome();

    QComboBox *m_syntax;
    QPlainTextEdit *m_lines;
    QPushButton *m_copy;
    QPushButton *m_gnome;
    QLabel *m_gnomeNote;
};
