#pragma once

#include "LibraryActions.h"
#include "LibraryModel.h"

#include <QObject>

class LibraryView;
class QMainWindow;

// The Library: a window "Snipwell Library" with the search field in its toolbar over the
// three columns of LibraryView. The window is made at the first show() and lives on; closing
// it (also Esc and Ctrl+W) only hides it; its size and place are kept in the preferences under
// "frame.SnipwellLibrary". The model lives as long as this object, so the list stays current
// while the window is hidden. Main thread only, except the terminal check at each opening.
class LibraryWindow : public QObject {
    Q_OBJECT
public:
    static constexpr QSize firstSize{980, 620};
    static inline const QString frameKey = QStringLiteral("frame.SnipwellLibrary");

    LibraryWindow(Store &store, LibraryActions actions, QObject *parent = nullptr);
    ~LibraryWindow() override;

    LibraryModel &model() { return m_model; }
    // Null until the first show().
    QMainWindow *window() const { return m_window; }
    LibraryView *view() const { return m_view; }
    bool isVisible() const;

    // Makes the window the first time, brings it forward at the newest clips with the
    // keyboard in the search field, and finds out off the main thread whether the terminal runs and with which agents.
    void show();
    void hide();

private:
    void create();
    void readTerminal();

    LibraryModel m_model;
    LibraryActions m_actions;
    QMainWindow *m_window = nullptr; // owned
    LibraryView *m_view = nullptr; // owned by the window
};
