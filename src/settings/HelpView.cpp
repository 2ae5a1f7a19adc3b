/*
 * Shows help topics in a searchable list with the chosen page beside it. The chosen topic is kept
 * as an id in m_selection, which outlives the list rows, since these are rebuilt on every change
 * of the search. Typing goes through queryChanged(), which filters, picks the selection, refills
 * the list and updates the page; a selection made in the list goes through listSelectionChanged(),
 * which updates just the page. m_selection must be set before fillList() runs, because that is
 * where the matching row gets highlighted, and showSelection() comes last because it looks at the
 * row count.
 */
#include "HelpView.h"

#include "HelpTopicView.h"
#include "ui/Style.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int sidebarMinimum = 190;
constexpr int sidebarIdeal = 220;
constexpr int sidebarMaximum = 280;
constexpr int symbolSize = 16;

// Sharp on screens of either pixel ratio, and light on the highlight of a selected row.
QIcon symbolIcon(const QString &name, const QPalette &palette, int size)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(Symbols::pixmap(name, palette.color(QPalette::Text), size, ratio));
        icon.addPixmap(Symbols::pixmap(name, palette.color(QPalette::HighlightedText), size, ratio), QIcon::Selected);
    }
    return icon;
}

} // namespace

HelpView::HelpView(QList<HelpTopic> topics, QWidget *parent)
    : QWidget(parent)
    , m_topics(std::move(topics))
{
    auto *sidebar = new QWidget;
    auto *sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(8, 8, 0, 8);
    sidebarLayout->setSpacing(6);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(tr("Search help"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(tr("Search help"));
    sidebarLayout->addWidget(m_search);
    m_list = new QListWidget;
    m_list->setIconSize(QSize(symbolSize, symbolSize));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the list measure one row and reuse its size, which holds as long as every row is a
    // single line with an icon of the same size.
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(1);
    m_list->setAccessibleName(tr("Help topics"));
    sidebarLayout->addWidget(m_list);
    sidebar->setMinimumWidth(sidebarMinimum);
    sidebar->setMaximumWidth(sidebarMaximum);

    m_topicView = new HelpTopicView;
    m_placeholder = new QWidget;
    {
        auto *layout = new QVBoxLayout(m_placeholder);
        layout->addStretch();
        auto *symbol = new QLabel;
        Style::follow(symbol, [symbol] {
            symbol->setPixmap(Symbols::pixmap(u"question"_qs, Style::secondaryText(Style::inherited(symbol)), 40,
                                              qApp->devicePixelRatio()));
        });
        symbol->setAlignment(Qt::AlignCenter);
        layout->addWidget(symbol);
        m_placeholderText = new QLabel(tr("Pick a topic"));
        m_placeholderText->setAlignment(Qt::AlignCenter);
        Style::follow(m_placeholderText, [this] {
            m_placeholderText->setStyleSheet(u"color: " + Style::secondaryText(Style::inherited(m_placeholderText)).name());
        });
        layout->addWidget(m_placeholderText);
        layout->addStretch();
    }
    m_detail = new QStackedWidget;
    m_detail->addWidget(m_topicView);
    m_detail->addWidget(m_placeholder);

    auto *splitter = new QSplitter;
    splitter->addWidget(sidebar);
    splitter->addWidget(m_detail);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    // Extra width goes to the page when the window grows; the sidebar keeps its width, within its
    // minimum and maximum.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // 220 and 660 add up to 880, the width HelpWindow first gives the window.
    splitter->setSizes({sidebarIdeal, 660});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_search, &QLineEdit::textChanged, this, &HelpView::queryChanged);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &HelpView::listSelectionChanged);

    // Set before fillList() so that the first row is highlighted. Without topics the selection
    // stays empty and the placeholder is shown.
    if (!m_topics.isEmpty())
        m_selection = m_topics.first().id;
    fillList(m_topics);
    showSelection();
}

// The new id is stored before the search is cleared: clear() runs queryChanged() at once, and that
// works from m_selection.
void HelpView::showTopic(const QString &id)
{
    if (std::none_of(m_topics.cbegin(), m_topics.cend(), [&](const HelpTopic &topic) { return topic.id == id; }))
        return;
    m_selection = id;
    if (!listedIds().contains(id))
        m_search->clear(); // refills the list with every topic, the selection among them
    // Needed when the topic was already listed, as nothing else moves the highlight to its row
    // then. After a clear, query() is empty here.
    fillList(HelpContent::filtered(m_topics, query()));
    showSelection();
}

QString HelpView::query() const
{
    return m_search->text();
}

bool HelpView::showsPlaceholder() const
{
    return m_detail->currentWidget() == m_placeholder;
}

QString HelpView::placeholderText() const
{
    return showsPlaceholder() ? m_placeholderText->text() : QString();
}

// Read back from the rows themselves, so this tells what the list holds now rather than what a
// filter would give.
QStringList HelpView::listedIds() const
{
    QStringList ids;
    for (int row = 0; row < m_list->count(); ++row)
        ids.append(m_list->item(row)->data(Qt::UserRole).toString());
    return ids;
}

void HelpView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The callback is for a top-level window; hiding the view while it is embedded in another
    // widget does not run it.
    if (m_onHide && isWindow())
        m_onHide();
}

// Receives the keys that the focused child did not accept. Escape together with a modifier goes to
// the base class like any other key.
void HelpView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    // With "abc" in the search, the first Esc empties it, which refills the list through
    // queryChanged(), and a second Esc closes the window.
    if (!m_search->text().isEmpty())
        m_search->clear();
    else
        window()->close();
}

void HelpView::queryChanged(const QString &query)
{
    const QList<HelpTopic> matches = HelpContent::filtered(m_topics, query);
    // Settled before the refill, so that fillList() highlights the row of the selection that
    // results from the filter.
    m_selection = HelpContent::selectionAfterFilter(matches, m_selection);
    fillList(matches);
    showSelection();
}

void HelpView::listSelectionChanged()
{
    // Clearing and refilling the list emits selection changes too. Taking those as the user's
    // would empty m_selection at clear(), before its row is made again.
    if (m_filling)
        return;
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // Ctrl+click can deselect the only selected row; the selection is then empty and the
    // placeholder asks for a topic.
    m_selection = selected.isEmpty() ? std::nullopt : std::optional(selected.first()->data(Qt::UserRole).toString());
    showSelection();
}

// Rebuilds the rows from scratch and highlights the one whose id equals m_selection; with no
// selection, or one that is not among the topics, no row is highlighted. The list owns its items,
// so clear() deletes the old ones.
void HelpView::fillList(const QList<HelpTopic> &topics)
{
    m_filling = true;
    m_list->clear();
    for (const HelpTopic &topic : topics) {
        // Passing m_list inserts the item right away, which setSelected() below needs: an item
        // outside a list cannot be selected.
        auto *item = new QListWidgetItem(symbolIcon(topic.symbol, palette(), symbolSize), topic.title, m_list);
        item->setData(Qt::UserRole, topic.id);
        if (topic.id == m_selection) {
            item->setSelected(true);
            // Also makes the row the current one, so that the arrow keys move on from it.
            m_list->setCurrentItem(item);
        }
    }
    m_filling = false;
}

void HelpView::showSelection()
{
    // Searches all topics, not the listed ones. An empty selection equals no id and so ends at
    // cend().
    const auto topic = std::find_if(m_topics.cbegin(), m_topics.cend(),
                                    [&](const HelpTopic &candidate) { return candidate.id == m_selection; });
    // The selection is kept while nothing matches, for when the search is cleared, but a
    // page the search does not find is not shown as if it did.
    if (topic == m_topics.cend() || m_list->count() == 0) {
        // The empty list is tested first: "No topics match" is shown even when m_selection still
        // names a topic.
        m_placeholderText->setText(m_list->count() == 0 ? tr("No topics match") : tr("Pick a topic"));
        m_detail->setCurrentWidget(m_placeholder);
        return;
    }
    // Setting the same text again would scroll back to the top for nothing.
    if (m_topicView->property("topicId").toString() != topic->id) {
        m_topicView->setTopic(*topic);
        m_topicView->setProperty("topicId", topic->id);
    }
    m_detail->setCurrentWidget(m_topicView);
}
