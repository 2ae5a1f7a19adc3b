#pragma once

#include "LibraryActions.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class ClipDetail;
class LibraryModel;
class LibrarySidebar;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;

// The Library's three columns in a splitter: the sidebar of filters, the list of clips (with
// "Nothing here yet" or "No clips match" over it when empty) and the detail of the
// selection: "Select a clip", one clip's detail, or the count of a multiple selection with
// its queue and remove buttons. Also the search field the window puts in its toolbar. Draws
// itself from the model and acts only through the actions. While it is shown, the rows are
// drawn again every minute, so that "3 minutes ago" stays true.
class LibraryView : public QWidget {
    Q_OBJECT
public:
    LibraryView(LibraryModel &model, LibraryActions actions, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }
    ClipDetail *detail() const { return m_detail; }

    // What the detail column and the list show, for the tests.
    QString emptyText() const;
    QString detailText() const;
    QPushButton *queueButton() const { return m_queueButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    const QTimer &clock() const { return m_clock; }
    QPushButton *removeButton() const { return m_removeButton; }

    // The context menu of the clicked row: its targets are the selection when the row is in
    // it, else the row alone.
    std::unique_ptr<QMenu> rowMenu(const Clip &row);

    // Return: pastes the one selected clip or queues a multiple selection. With Shift
    // (otherForm) the one clip goes in the form the plain-text setting does not choose.
    void confirm(bool otherForm = false);
    // Opens the detail's editor for a clip the user types; once saved, the new clip is selected.
    void newClip();
    // Copies the selection: one clip as it is, several as one (see JoinedClip).
    void copySelection();
    // Scrolls the list to the newest clips, where it then stays while the listing changes
    // until the user scrolls away.
    void showTop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildContent();
    QWidget *buildDetail();
    // Names and the tab order for keyboard and screen-reader users.
    void makeAccessible();
    void showClips();
    void showSelection();
    void listSelectionChanged();
    void showMenu(const QPoint &position);
    void placeEmptyText();
    void fitQueueButton(QString text);
    void copy(const QList<Clip> &clips);
    void editingEnded(const QString &savedId);

    LibraryModel &m_model;
    LibraryActions m_actions;
    QLineEdit *m_search;
    QSplitter *m_splitter;
    LibrarySidebar *m_sidebar;
    QListView *m_list;
    QLabel *m_empty;
    QStackedWidget *m_detailPages;
    QLabel *m_none;
    ClipDetail *m_detail;
    QLabel *m_count;
    QPushButton *m_queueButton;
    QPushButton *m_copyButton;
    QPushButton *m_removeButton;
    QTimer m_clock;
    bool m_syncing = false;
    bool m_atTop = true; // the list shows its first row: a new listing keeps it there
};
