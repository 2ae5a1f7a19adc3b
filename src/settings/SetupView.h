#pragma once

#include "SetupState.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The paste-permission window's content, redrawn from the state whenever it changes.
// Return presses the default button ("Done", or the help button); Esc closes.
class SetupView : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> help;
        std::function<void()> restart;
    };

    // 440 wide; 300 high unless the texts need more.
    static constexpr QSize preferredSize{440, 300};

    SetupView(SetupState &state, Actions actions, QWidget *parent = nullptr);

    // Shows the texts and buttons for the state now (the session and shortcut are read afresh).
    void refresh();

    // The parts, for tests and screenshots.
    QLabel *titleLabel() const { return m_title; }
    QLabel *explanationLabel() const { return m_explanation; }
    QLabel *restartNoteLabel() const { return m_restartNote; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *laterButton() const { return m_later; }
    QPushButton *restartButton() const { return m_restart; }
    QPushButton *helpButton() const { return m_help; }

signals:
    void hidden();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void fitHeight();

    SetupState &m_state;
    Actions m_actions;
    QLabel *m_title = nullptr;
    QLabel *m_explanation = nullptr;
    QLabel *m_fallback = nullptr;
    QLabel *m_restartNote = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_restart = nullptr;
    QPushButton *m_help = nullptr;
};
