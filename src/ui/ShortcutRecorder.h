#pragma once

#include "paste/KeyCombo.h"

#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;

// Sets a shortcut by pressing it: a button that, once clicked, takes the next key press of
// any of the program's windows (no key reaches a control meanwhile), turns it into a
// combination and accepts it unless it has no Ctrl, Alt or Super, breaks the modifier rule,
// or is taken; a refusal is said next to the button (or where the owner shows noteChanged())
// and nothing is stored; a new recording or an accepted combination clears it. Esc gives up.
// Two states only, recording or not; leaving the screen ends the recording. Main thread only.
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    // Why a candidate cannot be taken, or none.
    using ConflictCheck = std::function<std::optional<QString>(const KeyCombo &)>;

    explicit ShortcutRecorder(QWidget *parent = nullptr);
    ~ShortcutRecorder() override;

    std::optional<KeyCombo> combo() const { return m_combo; }
    // Shows a combination (none: "Record Shortcut"). Not a change by the user: comboEdited()
    // does not follow.
    void setCombo(const std::optional<KeyCombo> &combo);

    // The check asked before a combination is accepted; without one the program's own
    // shortcuts (KeyCombo::reserved()) are refused.
    void setConflictCheck(ConflictCheck check) { m_conflict = std::move(check); }
    // What the combination sets ("Open the island"): a screen reader names the button
    // "<purpose>: <combination>".
    void setPurpose(const QString &purpose);
    // Whether a "Clear" button offers to remove the combination.
    void setClearable(bool clearable);

    bool isRecording() const { return m_recording; }
    // Starts or ends recording; a caller that shares one recording flag between several
    // recorders drives it from here and listens to recordingChanged().
    void setRecording(bool recording);

    // The last refusal; empty when there is none.
    QString note() const;
    // Whether the refusal is shown next to the button (at first), or only told through
    // noteChanged() for the owner to show where it has room.
    void setNoteBesideButton(bool beside);
    QPushButton *button() const { return m_button; }
    QPushButton *clearButton() const { return m_clear; }

signals:
    // The user accepted a new combination or cleared it.
    void comboEdited(const std::optional<KeyCombo> &combo);
    void recordingChanged(bool recording);
    void noteChanged(const QString &note);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void handleKey(const QKeyEvent &event);
    void setNote(const QString &note);
    void refresh();
    void nameForScreenReaders();

    std::optional<KeyCombo> m_combo;
    ConflictCheck m_conflict;
    bool m_clearable = false;
    bool m_recording = false;
    bool m_noteBeside = true;
    QPushButton *m_button;
    QPushButton *m_clear;
    QLabel *m_note;
    QString m_purpose;
};
