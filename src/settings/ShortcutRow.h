#pragma once

#include "paste/GlobalShortcut.h"

#include <QWidget>

class QLabel;
class QPushButton;
class SettingsModel;
class ShortcutRecorder;

// One app-wide shortcut in the settings window: its title, a recorder and Reset, and under
// them a line for why a combination or the reset was refused. The line keeps its height when
// empty, so a refusal coming or going moves nothing. Only one row records at a time (the
// model's recordingRow); Reset is offered while a combination other than the default is
// stored.
class ShortcutRow : public QWidget {
    Q_OBJECT
public:
    ShortcutRow(GlobalShortcut shortcut, SettingsModel &model, QWidget *parent = nullptr);

    // Reads the combination and the recording flag again.
    void refresh();

    ShortcutRecorder *recorder() const { return m_recorder; }
    QPushButton *resetButton() const { return m_reset; }
    // The refusal of a recorded combination or of Reset; empty when there is none.
    QLabel *note() const { return m_note; }

private:
    void reset();

    GlobalShortcut m_shortcut;
    SettingsModel &m_model;
    ShortcutRecorder *m_recorder;
    QPushButton *m_reset;
    QLabel *m_note;
};
