#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What the paste-permission window knows: whether pasting works (the last answer of the
// permission test) and whether the user has asked for help in this run (not saved).
class SetupState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool granted() const { return m_granted; }
    void setGranted(bool granted);

    bool askedOnce() const { return m_askedOnce; }
    void setAskedOnce(bool asked);

signals:
    void changed();

private:
    bool m_granted = false;
    bool m_askedOnce = false;
};

// The parts of the desktop session the window's texts depend on.
struct SessionFacts {
    bool xDisplay = true; // DISPLAY names an X display
    bool wayland = false; // a Wayland session
    bool waylandClient = false; // Snipwell itself is a Wayland client there (not through XWayland)
    // What this Wayland session lets Snipwell not do natively, a sentence each.
    QStringList unavailable;

    // Read from the environment of this process and the routes chosen at start-up.
    static SessionFacts current();
};

// Everything the window shows for one state; texts left empty are not shown.
struct SetupTexts {
    QString title;
    QString explanation;
    QString fallback;    // what happens without pasting, in the secondary colour
    QString restartNote; // only once the user asked for help and pasting still fails
    bool done = false;   // granted: "Done"
    bool later = false;  // not granted: "Later", the help button, perhaps "Restart Snipwell"
    bool restart = false;

    bool operator==(const SetupTexts &) const = default;
};

// The help button of the not-granted layout.
QString setupHelpButtonText();

// The texts for the state in this session; islandShortcut as written in menus.
SetupTexts setupTexts(bool granted, bool askedOnce, const SessionFacts &session, const QString &islandShortcut);
