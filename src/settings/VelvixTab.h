#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class SettingsModel;

// The link to the Velvix terminal: the switch, and whether the terminal is installed and
// running (asked off the main thread each time the tab is drawn).
class VelvixTab : public QWidget {
    Q_OBJECT
public:
    explicit VelvixTab(SettingsModel &model, QWidget *parent = nullptr);

    void refresh();

    // What the terminal's state reads as.
    static QString stateText(bool installed, bool running);

    QCheckBox *useToggle() const { return m_use; }
    QLabel *stateLine() const { return m_state; }

private:
    void show(bool installed, bool running);

    SettingsModel &m_model;
    QCheckBox *m_use;
    QLabel *m_mark; // a check mark while it runs, an empty circle while it does not
    QLabel *m_state;
    int m_asked = 0; // the latest question; older answers are dropped
};
