#pragma once

#include "FilterTag.h"

#include <QTreeWidget>

class LibraryModel;

// The Library's left column: "Stash" with a row per kind of clip, "Velvix Projects" while
// the terminal runs and has projects, "Apps" when clips name their app, each row with its
// count on the right. The chosen row is the model's filter tag, read from and written to it.
class LibrarySidebar : public QTreeWidget {
    Q_OBJECT
public:
    explicit LibrarySidebar(LibraryModel &model, QWidget *parent = nullptr);

    // The section titles on show, top to bottom (for the tests).
    QStringList sections() const;
    // The width that shows every row's name and count whole, in the current language and font.
    int idealWidth() const;

private:
    void rebuild();
    void showTag();
    QTreeWidgetItem *addSection(const QString &title);
    void addRow(QTreeWidgetItem *section, const QIcon &icon, const QString &name, std::optional<int> count,
                const FilterTag &tag);

    LibraryModel &m_model;
    QList<FilterTag> m_tags; // a row's tag: its index here, in the item's data
    bool m_showing = false;
};
