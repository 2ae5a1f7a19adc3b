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
// the paste queue's line while clips wait in it, "No clips match" or "Nothing copied yet"
// for an empty list, and up to nine rows. It draws itself from the model and acts only
// through the actions.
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

signals:
    // A row's context menu was closed (menus take the keyboard while they are open).
    void menuClosed();

private:
    void showState();
    void showClips();
    void showMenu(const QPoint &position);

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
    QLabel *m_empty;
    QListView *m_list;
};
