#pragma once

#include "DelayedTask.h"
#include "IslandActions.h"
#include "IslandHover.h"
#include "IslandModel.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <memory>

class IslandPanel;
class IslandView;
class Monitor;
class QKeyEvent;

// The island: a panel at the top centre of the primary screen that drops down with the nine
// latest clips and a search over the history. The shortcut or the menu opens it holding the
// keyboard (on X11 a keyboard grab: the user's app stays the active window, so a pick pastes
// straight into it; on Wayland, where no client grabs keys, the compositor gives the keyboard
// to the island's window and back when it goes); hovering opens it when the user allows that. It closes on Esc, on a
// click anywhere else, on the shortcut again and after a pick. Main thread only.
class Island : public QObject {
    Q_OBJECT
public:
    // What the app does for the island.
    struct Callbacks {
        std::function<void(const Clip &)> enqueue;
        std::function<void()> clearQueue;
        std::function<void()> openLibrary;
        std::function<void(const Clip &, const VelvixLink::Agent &)> sendToAgent;
    };

    // How long the keyboard is asked for while another client (the shortcut's own key
    // grab, until its key is let go) holds it.
    static constexpr int keyboardRetryMs = 15;
    static constexpr int keyboardAttempts = 100;
    // How long a removed clip can be brought back (its image file is kept that long).
    static constexpr int undoMs = 5000;
    // How long the island says "Copied: press Ctrl+V" after a pick that could not paste.
    static constexpr int copiedNoticeMs = 1500;

    Island(Store &store, Monitor &monitor, QObject *parent = nullptr, const DelayedTaskFactory &tasks = timerTasks());
    ~Island() override;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    IslandModel &model() { return m_model; }
    IslandPanel *panel() const { return m_panel.get(); }
    IslandView *view() const { return m_view; }

    // The shortcut: closes an open island, else opens it with the keyboard.
    void toggle();
    void open(bool takeKeys);
    void close();

    // Puts the island on the primary screen (again after the screens changed).
    void placeOnScreen();
    // Where hovering opens the island, the closed island (or, without a compositor, an
    // invisible area in its place) catches the pointer; else it is off screen.
    void showClosedPanelIfUseful();
    bool hoverEnabled() const;

    // A pick of a row: the clip, read whole, on the clipboard, the island closed, then the
    // paste into the user's app. A clip gone meanwhile only closes. Where nothing can press
    // keys in another app the clip is only copied, and the island stays a moment to say so;
    // a paste refused on its way is told the same way where the island can show without
    // taking the keyboard. otherForm: Shift was held, so the plain-text setting is turned
    // around for this paste.
    void paste(const Clip &shown, bool otherForm = false);
    // Where the compositor gives the keyboard to the island (Wayland), the paste keys wait
    // until the app the user was in has it back, or until the deadline.
    void pasteWhenKeyboardIsBack(const Clip &clip, QDeadlineTimer deadline);
    void copy(const Clip &shown);

    // The keys of the open island; true when the key was used.
    bool handleKey(const QKeyEvent &event);

    // Brings back the clip removed last, whole (files and all), within undoMs of its
    // removal; false when there is none.
    bool undoRemove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeKeyboard();
    void tryKeyboardGrab();
    void becameKey();
    void releaseKeyboard();
    void focusSearchField();
    // What every pick does to the island: it closes and stays closed under the pointer.
    void pick();
    // The clip is on the clipboard but was not pasted: the island shows the line that says
    // so, then closes.
    void tellCopiedOnly();
    void togglePin(const Clip &clip);
    void remove(const Clip &shown);
    // The last removal can no longer be undone: its files go.
    void finishRemoval();
    void readAgents();
    bool isOwnWindow(quint64 window) const;

    Store &m_store;
    Monitor &m_monitor;
    IslandModel m_model;
    Callbacks m_callbacks;
    IslandView *m_view = nullptr; // owned by the panel
    std::unique_ptr<IslandPanel> m_panel;
    IslandHover m_hover;
    QRect m_closedFrame; // where the closed island sits, in screen coordinates
    struct Removal {
        Clip clip;            // as it was stored
        QList<Clip> removed;  // whose files wait
    };
    std::optional<Removal> m_removal;
    QTimer m_undoTimer;
    QTimer m_noticeTimer;
    QTimer m_keyboardRetry;
    int m_attemptsLeft = 0;
    bool m_grabbed = false;
    bool m_docked = false; // the compositor keeps the panel at the top, with the keyboard while it shows
};
