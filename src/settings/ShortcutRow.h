#pragma once

#include "paste/GlobalShortcut.h"

#include <QWidget>

class QLabel;
class QPushButton;
class SettingsModel;
class ShortcutRecorder;

// One app-wide shortcut in the settings window: its title, a recorder and Reset. Only one
// row records at a time (the model's recordingRow); Reset is offered while a combination
// other than the default is stored, and says why when the default is taken.
class ShortcutRow : public QWidget {
    Q_OBJECT
public:
    ShortcutRow(GlobalShortcut shortcut, SettingsModel &model, QWidget *parent = nullptr);

    // Reads the combination and the recording flag again.
    void refresh();

    ShortcutRecorder *recorder() const { return m_recorder; }
    QPushButton *resetButton() const { return m_reset; }
    QLabel *resetNote() const { return m_resetNote; }

private:
    void reset();

    GlobalShortcut m_shortcut;
    SettingsModel &m_model;
    ShortcutRecorder *m_recorder;
    QPushButton *m_reset;
    QLabel *m_resetNote;
};
