#pragma once

#include "core/DesktopEntries.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

// Picks one installed application (its desktop entry) to ignore, with a search over the
// names and ids. Modal.
class AppChooser : public QDialog {
    Q_OBJECT
public:
    explicit AppChooser(const QList<DesktopEntries::Entry> &entries, QWidget *parent = nullptr);

    // The chosen entry's app id, or none when the user cancelled. An entry without an id is
    // refused with an alert and nothing is returned.
    static std::optional<QString> choose(QWidget *parent);

    // The entry selected now, if any.
    std::optional<DesktopEntries::Entry> selected() const;

    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    QPushButton *ignoreButton() const { return m_ignore; }

private:
    void filter(const QString &text);

    QList<DesktopEntries::Entry> m_entries;
    QLineEdit *m_search;
    QListWidget *m_list;
    QPushButton *m_ignore;
};
