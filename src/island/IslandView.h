#pragma once

#include "IslandActions.h"

#include <QWidget>

#include <memory>

class ClipListModel;
class IslandModel;
class IslandRow;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QToolButton;

// What the open island shows, top to bottom: the search bar (field, hint, Library button),
// the paste queue's line while clips wait in it, the line that undoes a removal for a few
// seconds after it, "No clips match" or "Nothing copied yet"
// for an empty list, and the rows: up to nine in view, scrolled to follow the selection
// through a longer search. It draws itself from the model and acts only through the actions.
class IslandView : public QWidget {
    Q_OBJECT
public:
    IslandView(IslandModel &model, IslandActions actions, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }

    // The texts on show, for the tests.
    QString hint() const;
    QString queueLine() const;
    QString emptyText() const;

    // The context menu of the row with the clip, in its order.
    std::unique_ptr<QMenu> rowMenu(const Clip &clip);
    // Opens the menu of the row (in the model's clips) under it, as a right click would.
    void openRowMenu(int row);
    // The line offering to bring back a removed clip; empty when hidden.
    QString undoLine() const;
    // The line saying what a pick did where it could not paste; empty when hidden.
    QString noticeLine() const;

    // The height the content needs now: the search bar, the queue line when shown, and the
    // rows in view (an empty list's message counts as one row).
    int contentHeight() const;

signals:
    // A row's context menu was closed (menus take the keyboard while they are open).
    void menuClosed();
    void contentHeightChanged(int height);

private:
    // Names, descriptions and the tab order for keyboard and screen-reader users.
    void makeAccessible(QPushButton *clear, QPushButton *undo);
    // Sets the colours the palette's roles cannot give (style sheets, symbols) from it.
    void paintInPalette(QWidget *bar);
    void showState();
    void showClips();
    void showFirstShown();
    void fitHeight();
    void showMenu(const QPoint &position);
    void execMenu(const Clip &clip, const QPoint &globalPosition);

    IslandModel &m_model;
    IslandActions m_actions;
    ClipListModel *m_clips;
    IslandRow *m_row;
    QWidget *m_top;
    QLineEdit *m_search;
    QLabel *m_hint;
    QToolButton *m_libraryButton;
    QWidget *m_queue;
    QLabel *m_queueText;
    QWidget *m_undo;
    QLabel *m_undoText;
    QLabel *m_notice;
    QLabel *m_empty;
    QListView *m_list;
    int m_contentHeight = 0;
};
