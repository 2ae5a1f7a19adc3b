/*
 * Keeps a two-column tree in step with the model's filter tag, in both directions. A row chosen by
 * the user is looked up in m_tags and passed to the model's setTag; the model's signals come back
 * through rebuild, which makes all rows anew, or showTag, which only moves the selection. Each
 * selectable row stores its index into m_tags, so the rows and that list are cleared and filled
 * together. m_showing is set while the code itself changes the tree, so that those changes are not
 * taken for the user's choice.
 */
#include "LibrarySidebar.h"

#include <QScrollBar>

#include <algorithm>

#include "LibraryModel.h"
#include "ui/AppIcons.h"
#include "ui/Style.h"
#include "ui/Symbols.h"

#include <QHeaderView>

namespace {

// Set on column 0 of the rows but not of the section titles, so an invalid value tells a title
// from a row.
constexpr int tagRole = Qt::UserRole + 1;

// A symbol in the accent colour, and in the highlighted text's colour on a selected row,
// where the accent would vanish into the highlight.
QIcon symbolIcon(const QString &name, const QPalette &palette, qreal dpr)
{
    // Drawn at 16 to match the view's icon size, with the pixel ratio passed on for sharpness.
    QIcon icon(Symbols::pixmap(name, palette.color(QPalette::Highlight), 16, dpr));
    icon.addPixmap(Symbols::pixmap(name, palette.color(QPalette::HighlightedText), 16, dpr), QIcon::Selected);
    return icon;
}

QString symbolOf(Store::Query::Filter filter)
{
    using Filter = Store::Query::Filter;
    // With no default case, a compiler can warn when a new filter has no symbol here; such a
    // filter would get an empty name.
    switch (filter) {
    case Filter::all: return u"tray"_qs;
    case Filter::pinned: return u"pin"_qs;
    case Filter::text: return u"text-lines"_qs;
    case Filter::links: return u"link"_qs;
    case Filter::images: return u"photo"_qs;
    case Filter::screenshots: return u"viewfinder"_qs;
    case Filter::files: return u"document"_qs;
    case Filter::selections: return u"cursor-text"_qs;
    }
    return {};
}

QString titleOf(Store::Query::Filter filter)
{
    using Filter = Store::Query::Filter;
    switch (filter) {
    // These are free functions, so tr is called through the class to file the words under its
    // translation context.
    case Filter::all: return LibrarySidebar::tr("All");
    case Filter::pinned: return LibrarySidebar::tr("Pinned");
    case Filter::text: return LibrarySidebar::tr("Text");
    case Filter::links: return LibrarySidebar::tr("Links");
    case Filter::images: return LibrarySidebar::tr("Images");
    case Filter::screenshots: return LibrarySidebar::tr("Screenshots");
    case Filter::files: return LibrarySidebar::tr("Files");
    case Filter::selections: return LibrarySidebar::tr("Selections");
    }
    return {};
}

} // namespace

LibrarySidebar::LibrarySidebar(LibraryModel &model, QWidget *parent) : QTreeWidget(parent), m_model(model)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemsExpandable(false);
    setMinimumWidth(140);
    // The last section would otherwise take the spare width. This way the names stretch and the
    // counts keep to their contents at the right edge.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Selection changes made by rebuild and showTag end here; otherwise clearing the tree or
        // reselecting a row could write a tag back to the model.
        if (m_showing)
            return;
        const QList<QTreeWidgetItem *> chosen = selectedItems();
        // Choosing nothing changes nothing.
        if (chosen.isEmpty() || !chosen.first()->data(0, tagRole).isValid())
            return;
        m_model.setTag(m_tags.at(chosen.first()->data(0, tagRole).toInt()));
    });
    // New counts or a terminal change can add or drop rows, so they rebuild the tree; a changed
    // query only needs another row selected.
    connect(&m_model, &LibraryModel::countsChanged, this, &LibrarySidebar::rebuild);
    connect(&m_model, &LibraryModel::terminalChanged, this, &LibrarySidebar::rebuild);
    connect(&m_model, &LibraryModel::queryChanged, this, &LibrarySidebar::showTag);
    rebuild();
}

QStringList LibrarySidebar::sections() const
{
    QStringList titles;
    for (int i = 0; i < topLevelItemCount(); ++i)
        titles.append(topLevelItem(i)->text(0));
    return titles;
}

int LibrarySidebar::idealWidth() const
{
    // Every row is measured, not only those laid out yet (which is all a column's size hint
    // looks at before the first show).
    int names = 0, counts = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *section = topLevelItem(i);
        // Sections are measured in the name column alone, since their count column is empty. The
        // indentation is 0, so no depth has to be added.
        names = std::max(names, sizeHintForIndex(indexFromItem(section, 0)).width());
        for (int j = 0; j < section->childCount(); ++j) {
            names = std::max(names, sizeHintForIndex(indexFromItem(section->child(j), 0)).width());
            counts = std::max(counts, sizeHintForIndex(indexFromItem(section->child(j), 1)).width());
        }
    }
    // The counts' column is never narrower than the header's least section.
    counts = std::max(counts, header()->minimumSectionSize());
    // The scroll bar's width is counted even while it is hidden, so that names stay whole when it
    // appears. Names of 120, counts of 30, no frame and a bar of 15 give 165.
    return names + counts + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

QTreeWidgetItem *LibrarySidebar::addSection(const QString &title)
{
    // Passing the tree as parent appends the item and hands over ownership, so the clear in
    // rebuild deletes it.
    auto *section = new QTreeWidgetItem(this, {title});
    // Enabled but not selectable: a title can't be chosen as a filter.
    section->setFlags(Qt::ItemIsEnabled);
    QFont font = Style::caption();
    font.setBold(true);
    section->setFont(0, font);
    section->setForeground(0, palette().color(QPalette::PlaceholderText));
    section->setExpanded(true);
    // The empty count column reads as the section too, not as a nameless cell.
    section->setData(1, Qt::AccessibleTextRole, title);
    return section;
}

void LibrarySidebar::addRow(QTreeWidgetItem *section, const QIcon &icon, const QString &name, std::optional<int> count,
                            const FilterTag &tag)
{
    // No count leaves the cell blank, while a count of zero shows as 0.
    auto *row = new QTreeWidgetItem(section, {name, count ? QString::number(*count) : QString()});
    row->setIcon(0, icon);
    row->setFont(1, Style::caption());
    row->setForeground(1, palette().color(QPalette::PlaceholderText));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The size before the append below is the index this tag is about to get, so the two steps
    // must stay in this order. If the filters took 0 to 7, the first project gets 8.
    row->setData(0, tagRole, int(m_tags.size()));
    // A screen reader says what the number counts; a row without one reads as its name.
    row->setData(1, Qt::AccessibleTextRole, count ? tr("%1 clips").arg(*count) : name);
    m_tags.append(tag);
}

// Rebuilds all sections from the model's present state, then restores the selection through
// showTag, since clear has deleted the selected row.
void LibrarySidebar::rebuild()
{
    m_showing = true;
    clear();
    m_tags.clear();
    const qreal dpr = devicePixelRatioF();

    QTreeWidgetItem *stash = addSection(tr("Stash"));
    for (const Store::Query::Filter filter : Store::Query::filters())
        addRow(stash, symbolIcon(symbolOf(filter), palette(), dpr), titleOf(filter), std::nullopt,
               FilterTag::ofFilter(filter));

    // The section needs both the terminal open and at least one project; otherwise its title is
    // left out too.
    if (m_model.velvixOpen() && !m_model.projects().isEmpty()) {
        QTreeWidgetItem *projects = addSection(tr("Velvix Projects"));
        const QIcon folder = symbolIcon(u"folder"_qs, palette(), dpr);
        for (const Store::ProjectCount &project : m_model.projects())
            addRow(projects, folder, project.name, project.count, FilterTag::ofProject(project.name));
    }
    if (!m_model.apps().isEmpty()) {
        QTreeWidgetItem *apps = addSection(tr("Apps"));
        // The tag holds the bundle ID, not the name, so two apps sharing a name still filter
        // apart. The ID also stands in for a missing name.
        for (const Store::SourceApp &app : m_model.apps())
            addRow(apps, AppIcons::icon(app.bundleID), app.name.isEmpty() ? app.bundleID : app.name, app.count,
                   FilterTag::ofApp(app.bundleID));
    }
    expandAll();
    // Never narrower than its names need (another language, larger text), up to a width a
    // long app name may not claim from a narrow window: such a name is shortened instead.
    setMinimumWidth(std::clamp(idealWidth(), 140, 220));
    // The flag is a plain bool, not a counter: showTag sets it again for itself and leaves it
    // false, so it is called last.
    m_showing = false;
    showTag();
}

// Selects the first row whose tag equals the model's. If none does, as when a project's row has
// gone, nothing is selected and the model keeps its tag.
void LibrarySidebar::showTag()
{
    m_showing = true;
    const FilterTag tag = m_model.tag();
    clearSelection();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const QVariant index = (*it)->data(0, tagRole);
        if (index.isValid() && m_tags.at(index.toInt()) == tag) {
            (*it)->setSelected(true);
            // Moves the keyboard's current row along, so the arrow keys go on from here; NoUpdate
            // leaves the selection just made alone.
            setCurrentItem(*it, 0, QItemSelectionModel::NoUpdate);
            break;
        }
    }
    m_showing = false;
}
