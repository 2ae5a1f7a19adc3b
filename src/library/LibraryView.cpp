#include "LibraryView.h"

#include "ClipDetail.h"
#include "JoinedClip.h"
#include "LibraryModel.h"
#include "LibraryRow.h"
#include "LibrarySidebar.h"
#include "ui/ClipAccessibility.h"
#include "ui/ClipListModel.h"
#include "ui/Style.h"
#include "ui/Thumbnails.h"
#include "paste/GlobalShortcut.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

enum Page { nonePage, onePage, manyPage };

} // namespace

LibraryView::LibraryView(LibraryModel &model, LibraryActions actions, QWidget *parent)
    : QWidget(parent), m_model(model), m_actions(std::move(actions))
{
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search your stash"));
    m_search->setClearButtonEnabled(true);
    m_search->setText(m_model.query().search);
    connect(m_search, &QLineEdit::textChanged, &m_model, &LibraryModel::setSearch);
    m_search->installEventFilter(this);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_sidebar = new LibrarySidebar(m_model, m_splitter);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(buildContent());
    m_splitter->addWidget(buildDetail());
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);
    // The detail's buttons need about 470 pixels to stand on one line; the sidebar and the
    // list give up some of their ideal 200 and 384 for them. In a narrower window the
    // buttons wrap, and the minimums below let it go down to a 640 pixel tile.
    m_splitter->setSizes({180, 330, 470});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(&m_model, &LibraryModel::clipsChanged, this, &LibraryView::showClips);
    connect(&m_model, &LibraryModel::selectionChanged, this, &LibraryView::showSelection);
    connect(&m_model, &LibraryModel::terminalChanged, this, &LibraryView::showSelection);
    connect(&m_model, &LibraryModel::queryChanged, this, [this] {
        if (m_search->text() != m_model.query().search)
            m_search->setText(m_model.query().search);
    });
    connect(&Thumbnails::shared(), &Thumbnails::ready, m_list->viewport(), qOverload<>(&QWidget::update));
    m_clock.setInterval(std::chrono::minutes(1));
    connect(&m_clock, &QTimer::timeout, m_list->viewport(), qOverload<>(&QWidget::update));
    showClips();
    makeAccessible();
}

void LibraryView::makeAccessible()
{
    m_search->setAccessibleName(tr("Search clips"));
    m_sidebar->setAccessibleName(tr("Filters"));
    m_list->setAccessibleName(tr("Clips"));
    m_detailPages->setAccessibleName(tr("Selected clip"));
    m_model.list().setRowKeys(tr("Return pastes, Ctrl+C copies, the Menu key lists every action"));
    // The search field, the filters, the clips, then the selected clip's controls, as they
    // stand left to right under the search field.
    setTabOrder(m_search, m_sidebar);
    setTabOrder(m_sidebar, m_list);
    // How many clips a search or a filter leaves, for a screen reader in the search field.
    connect(&m_model, &LibraryModel::clipsChanged, this, [this] {
        ClipAccessibility::announce(m_search, ClipAccessibility::countText(m_model.list().rowCount(),
                                                                           !m_model.query().search.trimmed().isEmpty()));
    });
}

void LibraryView::showEvent(QShowEvent *event)
{
    m_model.setShown(true);
    m_clock.start();
    // Times may have moved on while hidden.
    m_list->viewport()->update();
    QWidget::showEvent(event);
}

void LibraryView::hideEvent(QHideEvent *event)
{
    m_model.setShown(false);
    m_clock.stop();
    QWidget::hideEvent(event);
}

QWidget *LibraryView::buildContent()
{
    m_list = new QListView(this);
    m_list->setMinimumWidth(220);
    m_list->setModel(&m_model.list());
    m_list->setItemDelegate(new LibraryRow(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setFrameShape(QFrame::NoFrame);
    connect(m_list, &QListView::customContextMenuRequested, this, &LibraryView::showMenu);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LibraryView::listSelectionChanged);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_atTop = value == m_list->verticalScrollBar()->minimum(); });

    // Lies over the list, centred, when it is empty.
    m_empty = new QLabel(m_list);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_list->installEventFilter(this);
    return m_list;
}

QWidget *LibraryView::buildDetail()
{
    m_detailPages = new QStackedWidget(this);

    m_none = new QLabel(tr("Select a clip"), m_detailPages);
    m_none->setAlignment(Qt::AlignCenter);
    m_none->setForegroundRole(QPalette::PlaceholderText);
    m_detailPages->insertWidget(nonePage, m_none);

    m_detail = new ClipDetail(m_model.store().blobsDirectory(), m_actions, m_detailPages);
    m_detailPages->insertWidget(onePage, m_detail);
    connect(m_detail, &ClipDetail::editingEnded, this, &LibraryView::editingEnded);

    auto *many = new QWidget(m_detailPages);
    auto *column = new QVBoxLayout(many);
    column->setSpacing(14);
    column->addStretch(1);
    m_count = new QLabel(many);
    QFont countFont = font();
    countFont.setPointSizeF(countFont.pointSizeF() * 1.25);
    m_count->setFont(countFont);
    column->addWidget(m_count, 0, Qt::AlignHCenter);
    m_queueButton = new QPushButton(many);
    m_queueButton->setDefault(true);
    connect(m_queueButton, &QPushButton::clicked, this, [this] { m_actions.queue(m_model.selectedClips()); });
    column->addWidget(m_queueButton, 0, Qt::AlignHCenter);
    m_copyButton = new QPushButton(many);
    connect(m_copyButton, &QPushButton::clicked, this, &LibraryView::copySelection);
    column->addWidget(m_copyButton, 0, Qt::AlignHCenter);
    m_removeButton = new QPushButton(many);
    Style::follow(m_removeButton, [this] {
        QPalette destructive = m_removeButton->palette();
        destructive.setColor(QPalette::ButtonText, Style::warning(destructive, QPalette::Button));
        m_removeButton->setPalette(destructive);
    });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { m_actions.remove(m_model.selectedClips()); });
    column->addWidget(m_removeButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_detailPages->insertWidget(manyPage, many);
    return m_detailPages;
}

QString LibraryView::emptyText() const
{
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

QString LibraryView::detailText() const
{
    switch (m_detailPages->currentIndex()) {
    case nonePage:
        return m_none->text();
    case manyPage:
        return m_count->text();
    default:
        return m_detail->information();
    }
}

void LibraryView::showClips()
{
    // The newest clips stay in sight until the user scrolls; a reset of the rows, or the
    // selection made current again, would otherwise leave the list anywhere.
    const bool atTop = m_atTop;
    m_empty->setText(m_model.emptyText());
    m_empty->setVisible(!m_model.emptyText().isEmpty());
    placeEmptyText();
    showSelection();
    if (atTop)
        showTop();
}

void LibraryView::showTop()
{
    m_list->scrollToTop();
    m_atTop = true;
}

void LibraryView::showSelection()
{
    // The list's selection follows the model's (after a reset of the rows, or clips gone).
    m_syncing = true;
    QItemSelection selection;
    QModelIndex first;
    const QList<Clip> selected = m_model.selectedClips();
    for (const Clip &clip : selected) {
        const std::optional<int> row = m_model.list().rowOf(clip);
        if (!row)
            continue;
        const QModelIndex index = m_model.list().index(*row);
        selection.merge(QItemSelection(index, index), QItemSelectionModel::Select);
        if (!first.isValid())
            first = index;
    }
    QItemSelectionModel *model = m_list->selectionModel();
    if (model->selection() != selection)
        model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first.isValid() && !model->isSelected(model->currentIndex()))
        model->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    m_syncing = false;

    // A clip being typed stays on screen while the list changes under it.
    if (m_detail->isEditing() && m_detail->clip().id.isEmpty())
        return;
    if (selected.isEmpty()) {
        m_detailPages->setCurrentIndex(nonePage);
    } else if (selected.size() == 1) {
        m_detail->setClip(selected.first(), m_model.agents());
        m_detailPages->setCurrentIndex(onePage);
    } else {
        const int n = int(selected.size());
        m_count->setText(tr("%n clip(s) selected", nullptr, n));
        fitQueueButton(tr("Add to Paste Queue (%1 pastes the next)")
                           .arg(GlobalShortcuts::current(GlobalShortcut::queue).plainName()));
        m_copyButton->setText(tr("Copy %n Clip(s)", nullptr, n));
        m_removeButton->setText(tr("Remove %n Clip(s)", nullptr, n));
        m_detailPages->setCurrentIndex(manyPage);
    }
}

void LibraryView::listSelectionChanged()
{
    if (m_syncing || m_model.list().isApplying())
        return;
    QSet<QString> ids;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        ids.insert(index.data(ClipListModel::ClipRole).value<Clip>().id);
    m_model.setSelection(ids);
}

std::unique_ptr<QMenu> LibraryView::rowMenu(const Clip &row)
{
    // The row holds a preview: the actions get the clip whole.
    const Clip clicked = m_model.whole(row).value_or(row);
    const QList<Clip> selected = m_model.selectedClips();
    const QList<Clip> targets = m_model.selection().contains(clicked.id) ? selected : QList<Clip>{clicked};
    const int n = int(targets.size());
    auto menu = std::make_unique<QMenu>();
    menu->addAction(tr("Paste"), this, [this, clicked] { m_actions.paste(clicked); });
    menu->addAction(targets.size() == 1 ? tr("Copy") : tr("Copy %n Clip(s)", nullptr, n), this, [this, targets] { copy(targets); });
    menu->addAction(clicked.pinned ? tr("Unpin") : tr("Pin"), this, [this, clicked] { m_actions.togglePin(clicked); });
    menu->addAction(targets.size() == 1 ? tr("Add to Paste Queue") : tr("Add %n Clip(s) to Paste Queue", nullptr, n), this,
                    [this, targets] { m_actions.queue(targets); });
    menu->addSeparator();
    menu->addAction(targets.size() == 1 ? tr("Remove from Snipwell") : tr("Remove %n Clip(s)", nullptr, n), this,
                    [this, targets] { m_actions.remove(targets); });
    return menu;
}

void LibraryView::showMenu(const QPoint &position)
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return;
    const std::unique_ptr<QMenu> menu = rowMenu(index.data(ClipListModel::ClipRole).value<Clip>());
    menu->exec(m_list->viewport()->mapToGlobal(position));
}

void LibraryView::confirm(bool otherForm)
{
    const QList<Clip> selected = m_model.selectedClips();
    if (otherForm && selected.size() == 1 && m_actions.pasteOtherForm) {
        m_actions.pasteOtherForm(selected.first());
        return;
    }
    m_model.confirm(m_actions);
}

void LibraryView::editingEnded(const QString &savedId)
{
    // A new clip abandoned gives the pane back to the selection.
    if (savedId.isEmpty()) {
        if (m_detail->clip().id.isEmpty())
            showSelection();
        return;
    }
    if (m_model.selection() == QSet<QString>{savedId})
        return;
    // A new clip is listed once the store's change reaches the model: selected then.
    const auto listed = [this, savedId] { return !m_model.list().listed({savedId}).isEmpty(); };
    if (listed()) {
        m_model.setSelection({savedId});
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_model, &LibraryModel::clipsChanged, this, [this, savedId, listed, connection] {
        disconnect(*connection);
        if (listed())
            m_model.setSelection({savedId});
    });
}

void LibraryView::newClip()
{
    m_detailPages->setCurrentIndex(onePage);
    m_detail->startNewClip();
}

void LibraryView::copySelection()
{
    copy(m_model.selectedClips());
}

void LibraryView::copy(const QList<Clip> &clips)
{
    if (clips.isEmpty() || !m_actions.copy)
        return;
    // One clip goes as it is, with its rich text or image.
    m_actions.copy(clips.size() == 1 ? clips.first() : JoinedClip::of(clips));
}

bool LibraryView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Resize)
        placeEmptyText();
    // The list would copy its current row's line of text itself, past the actions.
    if (watched == m_list && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            copySelection();
        event->accept();
        return true;
    }
    // Down in the search field goes on to the list, choosing its first clip when none is.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_model.list().rowCount() > 0) {
        if (m_model.selection().isEmpty())
            m_model.setSelection({m_model.list().clipAt(0).id});
        m_list->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LibraryView::fitQueueButton(QString text)
{
    // The shortcut's part goes to a second line where the words would not fit the detail
    // column's usual width, so that large text or a long translation never widens the
    // column past the window (and squeezes the sidebar's names).
    constexpr int usualWidth = 440;
    const qsizetype split = text.lastIndexOf(u" (");
    if (split > 0 && m_queueButton->fontMetrics().horizontalAdvance(text) > usualWidth)
        text[split] = u'\n';
    m_queueButton->setText(text);
}

void LibraryView::placeEmptyText()
{
    m_empty->setGeometry(m_list->rect());
}
