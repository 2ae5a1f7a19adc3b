/*
 * Builds the open island's widgets once, then refills them whenever the model changes. Typing goes
 * to the model as a query; its stateChanged and clipsChanged signals come back to showState() and
 * showClips(), which set the texts, the visible lines and the rows and finish with fitHeight(),
 * which reports a changed height. Scrolling runs both ways: the list's scroll bar sets the model's
 * first row in view, and a change of that row in the model scrolls the list. Buttons and menu
 * entries call the actions and leave the widgets alone.
 */
#include "IslandView.h"

#include "ui/ClipAccessibility.h"
#include "ui/ClipListModel.h"
#include "IslandModel.h"
#include "IslandRow.h"
#include "ui/Style.h"
#include "ui/Symbols.h"
#include "ui/Thumbnails.h"
#include "paste/GlobalShortcut.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A symbol in the secondary colour, drawn again in the new colour when the palette changes.
QLabel *symbolLabel(const QString &symbol, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The function is kept for later palette changes, so it holds its own copies of the symbol and
    // size.
    Style::follow(label, [label, symbol, size] {
        label->setPixmap(Symbols::pixmap(symbol, Style::secondary(), size, label->devicePixelRatioF()));
    });
    return label;
}

QString css(const QColor &color)
{
    // QString::number ignores the user's locale, so the alpha has a decimal point as style sheets
    // need: opaque white becomes rgba(255,255,255,1.00).
    return u"rgba(" + QString::number(color.red()) + u',' + QString::number(color.green()) + u',' +
           QString::number(color.blue()) + u',' + QString::number(color.alphaF(), 'f', 2) + u')';
}

// The ring round the flat buttons while Tab has put the keyboard on them.
QString focusRing()
{
    // Begins with a space because it is appended to a button's own rule.
    return u" *:focus { border: 1px solid " + css(Style::foreground()) + u"; border-radius: 4px; }";
}

// A line of caption text under the search bar with a small text button at its end (the
// queue's Clear, a removal's Undo), after a symbol when one is named.
QWidget *captionLine(const QString &symbol, const QString &buttonText, QLabel *&text, QPushButton *&button,
                     QWidget *parent)
{
    // The label and the button are handed back through the reference parameters: the caller fills
    // in the text and connects the button. Hiding the returned widget hides them both.
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(8);
    // The layout makes the symbol a child of the line, so it is hidden together with it.
    if (!symbol.isEmpty())
        row->addWidget(symbolLabel(symbol, 12, parent));
    text = new QLabel(line);
    text->setFont(Style::caption());
    // The stretch gives the text all spare width and pushes the button to the end.
    row->addWidget(text, 1);
    button = new QPushButton(buttonText, line);
    button->setFlat(true);
    // Tab reaches it and Space presses it; a click leaves the keyboard in the search field.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFont(Style::caption());
    button->setCursor(Qt::PointingHandCursor);
    row->addWidget(button);
    // The pointers are copied into the function although the parameters are references: the
    // constructor's button variables are gone when the palette changes later.
    Style::follow(line, [text, button] {
        text->setStyleSheet(u"color: " + css(Style::secondary()));
        button->setStyleSheet(u"QPushButton { color: " + css(Style::faded(0.8)) +
                              u"; border: none; background: transparent; padding: 0 2px; }" + focusRing());
    });
    return line;
}

} // namespace

// The row delegate keeps a reference to m_actions, this view's own copy, not to the parameter.
// Members are initialised in the order the class declares them, so m_actions has to stay declared
// before m_row.
IslandView::IslandView(IslandModel &model, IslandActions actions, QWidget *parent)
    : QWidget(parent), m_model(model), m_actions(std::move(actions)),
      m_clips(new ClipListModel(model.store().blobsDirectory(), this)), m_row(new IslandRow(model, m_actions, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Below a notch the content starts under it; else a small gap under the screen's edge.
    m_top = new QWidget(this);
    // Only a spacer: showState() sets its height.
    column->addWidget(m_top);

    auto *bar = new QFrame(this);
    bar->setObjectName(u"searchBar"_qs);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(10, 6, 10, 6);
    barRow->setSpacing(8);
    barRow->addWidget(symbolLabel(u"magnifier"_qs, 13, this));
    m_search = new QLineEdit(bar);
    m_search->setFrame(false);
    m_search->setPlaceholderText(tr("Search your stash"));
    barRow->addWidget(m_search, 1);
    m_hint = new QLabel(bar);
    m_hint->setFont(Style::smallCaption());
    barRow->addWidget(m_hint);
    m_libraryButton = new QToolButton(bar);
    m_libraryButton->setAutoRaise(true);
    m_libraryButton->setFocusPolicy(Qt::TabFocus);
    connect(m_libraryButton, &QToolButton::clicked, this, [this] { m_actions.openLibrary(); });
    barRow->addWidget(m_libraryButton);
    column->addWidget(bar);

    m_notice = new QLabel(this);
    m_notice->setFont(Style::caption());
    m_notice->setStyleSheet(u"color: " + css(Style::foreground()) + u"; margin-left: 6px;");
    m_notice->hide();
    column->addWidget(m_notice);

    // Not a member: captionLine() sets it, and makeAccessible() needs it below for its name and
    // place in the tab order.
    QPushButton *clear = nullptr;
    m_queue = captionLine(u"numbered-list"_qs, tr("Clear"), m_queueText, clear, this);
    connect(clear, &QPushButton::clicked, this, [this] { m_actions.clearQueue(); });
    column->addWidget(m_queue);

    QPushButton *undo = nullptr;
    m_undo = captionLine(QString(), tr("Undo"), m_undoText, undo, this);
    undo->setToolTip(tr("Bring the clip back (Ctrl+Z)"));
    connect(undo, &QPushButton::clicked, this, [this] { m_actions.undoRemove(); });
    column->addWidget(m_undo);

    m_empty = new QLabel(this);
    // As high as one row, so the island is equally high with no clips and with a single one.
    m_empty->setFixedHeight(IslandRow::height);
    column->addWidget(m_empty);

    m_clips->setWholeClip([this](const Clip &shown) { return m_model.whole(shown); });
    m_list = new QListView(this);
    m_list->setModel(m_clips);
    m_list->setItemDelegate(m_row);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // By whole rows, so the row at the top of the view is not cut off and its number can serve as
    // the model's first row in view.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The list has no selection of its own: the model keeps it and IslandRow paints it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Clicks on the rows must not take the keyboard from the search field.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    // Lets the list measure one row for all; it holds because IslandRow::sizeHint() gives each the
    // same height.
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(0);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setStyleSheet(u"QListView { background: transparent; }"_qs);
    m_list->viewport()->setAutoFillBackground(false);
    connect(m_list, &QListView::customContextMenuRequested, this, &IslandView::showMenu);
    // The wheel scrolls the rows in view too; Ctrl+1 then picks the first of them.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { m_model.setFirstShown(m_list->indexAt(QPoint(1, 1)).row()); });
    column->addWidget(m_list);
    // Takes up spare height at the bottom, so that the parts above keep their spacing while the
    // island is higher than its content.
    column->addStretch(1);

    // textEdited reports only the user's edits. With textChanged, the setText() in showState()
    // would send the model's own query back to it.
    connect(m_search, &QLineEdit::textEdited, &m_model, &IslandModel::setQuery);
    connect(&m_model, &IslandModel::stateChanged, this, &IslandView::showState);
    connect(&m_model, &IslandModel::clipsChanged, this, &IslandView::showClips);
    // A repaint is enough, as IslandRow reads the selection while it draws. The empty qOverload
    // picks the update() without arguments.
    connect(&m_model, &IslandModel::selectionChanged, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(&m_model, &IslandModel::firstShownChanged, this, &IslandView::showFirstShown);
    // A row painted before its thumbnail was there is drawn again with it.
    connect(&Thumbnails::shared(), &Thumbnails::ready, m_list->viewport(), qOverload<>(&QWidget::update));
    // The signals tell only of later changes, so the present state is filled in once by hand.
    showState();
    showClips();
    makeAccessible(clear, undo);
    // The desktop may switch between light and dark while the island exists: its colours
    // come from the palette again then (the rows read it each time they are drawn).
    Style::follow(this, [this, bar] { paintInPalette(bar); });
}

void IslandView::paintInPalette(QWidget *bar)
{
    // The selector with the object name limits the background to the bar; a bare rule would reach
    // the field and labels inside it as well.
    bar->setStyleSheet(u"#searchBar { background: " + css(Style::faded(0.09)) + u"; border-radius: 9px; }");
    m_search->setStyleSheet(u"QLineEdit { background: transparent; color: " + css(Style::foreground()) +
                            u"; border: none; selection-background-color: " + css(Style::faded(0.3)) + u"; }");
    QPalette fieldPalette = m_search->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, Style::secondary());
    fieldPalette.setColor(QPalette::Text, Style::foreground());
    m_search->setPalette(fieldPalette);
    m_hint->setStyleSheet(u"color: " + css(Style::secondary()));
    // A pixmap has its colour baked in, so a new palette needs a new one.
    m_libraryButton->setIcon(QIcon(Symbols::pixmap(u"stack"_qs, Style::secondary(), 14, devicePixelRatioF())));
    m_libraryButton->setStyleSheet(u"QToolButton { border: none; background: transparent; }" + focusRing());
    m_empty->setStyleSheet(u"color: " + css(Style::secondary()) + u"; margin-left: 6px;");
    // The rows look up their colours at each paint, so repainting them is all they need.
    m_list->viewport()->update();
}

void IslandView::makeAccessible(QPushButton *clear, QPushButton *undo)
{
    m_search->setAccessibleName(tr("Search clips"));
    m_libraryButton->setAccessibleName(tr("Open the Library"));
    clear->setAccessibleName(tr("Clear the paste queue"));
    undo->setAccessibleName(tr("Undo the removal"));
    m_list->setAccessibleName(tr("Clips"));
    m_clips->setRowKeys(tr("Return pastes, Ctrl+C copies, Ctrl+P pins, Ctrl+Q queues, Delete removes, "
                           "the Menu key lists every action"));
    // The search field keeps the keyboard; Tab reaches the buttons in the order they are shown.
    setTabOrder(m_search, m_libraryButton);
    // Each call places its second widget right after its first, so the calls must follow the chain
    // from the search field on. Tab passes over the Clear and Undo buttons while their lines are
    // hidden.
    setTabOrder(m_libraryButton, clear);
    setTabOrder(clear, undo);
    // The rows never take the focus: a screen reader hears the selected row, and what a
    // search found, through the search field.
    connect(&m_model, &IslandModel::selectionChanged, this, [this] {
        // Without a selected clip nothing is announced. The position is counted from 1 over the
        // whole list, unlike the painted number, which counts from the first row in view.
        if (const std::optional<Clip> clip = m_model.selectedClip())
            ClipAccessibility::announce(m_search, ClipAccessibility::describe(*clip, m_model.selection() + 1));
    });
    connect(&m_model, &IslandModel::clipsChanged, this, [this] {
        // Only a search's result is read out; changes to the list at other times stay silent.
        if (m_model.isSearching())
            ClipAccessibility::announce(m_search,
                                        ClipAccessibility::countText(int(m_model.clips().size()), true));
    });
}

QString IslandView::hint() const
{
    return m_hint->text();
}

QString IslandView::queueLine() const
{
    // isVisibleTo() asks whether the line would show if the view did, so the answer is right even
    // while the island itself is hidden. The three texts below do the same.
    return m_queue->isVisibleTo(this) ? m_queueText->text() : QString();
}

QString IslandView::undoLine() const
{
    return m_undo->isVisibleTo(this) ? m_undoText->text() : QString();
}

QString IslandView::noticeLine() const
{
    return m_notice->isVisibleTo(this) ? m_notice->text() : QString();
}

QString IslandView::emptyText() const
{
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

void IslandView::showState()
{
    m_top->setFixedHeight(m_model.hasNotch() ? int(m_model.notchHeight()) : 4);
    // Set only when it differs: setText() moves the cursor to the end, which would disturb typing
    // in the middle of the query.
    if (m_search->text() != m_model.query())
        m_search->setText(m_model.query());
    const QString clickHint = m_model.canPaste() ? tr("Click to paste") : tr("Click to copy");
    const QString keysHint =
        m_model.canPaste() ? tr("Up/Down, Return to paste, Ctrl 1-9") : tr("Up/Down, Return to copy, Ctrl 1-9");
    m_hint->setText(m_model.keyboard() ? keysHint : clickHint);
    m_notice->setVisible(!m_model.notice().isEmpty());
    m_notice->setText(m_model.notice());
    // The shortcut's name is looked up at each call, so a changed shortcut appears with the next
    // state change.
    m_libraryButton->setToolTip(tr("Open the Library (%1)")
                                    .arg(GlobalShortcuts::current(GlobalShortcut::library).plainName()));
    m_undo->setVisible(!m_model.removed().isEmpty());
    m_undoText->setText(m_model.removed());
    m_queue->setVisible(m_model.queued() >= 1);
    // The count passed to tr() fills %n and picks the plural form; arg() then fills %1 with the
    // shortcut.
    m_queueText->setText(tr("Paste queue: %n left, %1 pastes the next", nullptr, m_model.queued())
                             .arg(GlobalShortcuts::current(GlobalShortcut::queue).plainName()));
    m_list->viewport()->update();
    // Comes last: the empty list's text depends on whether a search is on, and fitHeight() at its
    // end must measure with the lines above already shown or hidden.
    showClips();
}

void IslandView::showClips()
{
    // State changes come here too, so the rows are replaced only when the clips really differ.
    if (m_clips->clips() != m_model.clips())
        m_clips->setClips(m_model.clips());
    m_empty->setVisible(m_model.clips().isEmpty());
    m_empty->setText(m_model.isSearching() ? tr("No clips match") : tr("Nothing copied yet"));
    m_list->setVisible(!m_model.clips().isEmpty());
    // Three clips take 90 pixels; a list longer than rowCount stops growing there and scrolls. The
    // cast gives std::min two values of the same type.
    m_list->setFixedHeight(int(std::min(m_model.clips().size(), qsizetype(IslandModel::rowCount))) * IslandRow::height);
    showFirstShown();
    fitHeight();
}

void IslandView::showFirstShown()
{
    // A first row beyond the end of the list is left alone. When the scroll bar itself caused the
    // change, the row is already at the top, so scrolling to it moves nothing and the two do not
    // chase each other.
    if (m_model.firstShown() < m_clips->rowCount())
        m_list->scrollTo(m_clips->index(m_model.firstShown()), QAbstractItemView::PositionAtTop);
    m_list->viewport()->update();
}

int IslandView::contentHeight() const
{
    // The layout leaves hidden widgets out, so a hidden line adds no height.
    return layout()->sizeHint().height();
}

void IslandView::fitHeight()
{
    // Reports only a real change. The first one happens inside the constructor, before an owner
    // can connect, so the owner has to ask contentHeight() for the starting value.
    if (const int height = contentHeight(); height != m_contentHeight) {
        m_contentHeight = height;
        emit contentHeightChanged(height);
    }
}

std::unique_ptr<QMenu> IslandView::rowMenu(const Clip &clip)
{
    // The menu has no parent and belongs to the caller. Each entry holds its own copy of the clip,
    // so it acts on the clip the menu was opened for even if the list changes meanwhile.
    auto menu = std::make_unique<QMenu>();
    // The keys shown beside the items are the island's own (see IslandKeys).
    menu->addAction(tr("Paste"), this, [this, clip] { m_actions.paste(clip); })->setShortcut(Qt::Key_Return);
    menu->addAction(tr("Copy"), this, [this, clip] { m_actions.copy(clip); })->setShortcut(QKeySequence::Copy);
    menu->addAction(clip.pinned ? tr("Unpin") : tr("Pin"), this, [this, clip] { m_actions.togglePin(clip); })
        ->setShortcut(Qt::CTRL | Qt::Key_P);
    menu->addAction(tr("Add to Paste Queue"), this, [this, clip] { m_actions.enqueue(clip); })
        ->setShortcut(Qt::CTRL | Qt::Key_Q);
    // The submenu appears only when there are agents to choose from, and not for images.
    if (!m_model.agents().isEmpty() && clip.kind != Clip::Kind::image) {
        QMenu *agents = menu->addMenu(tr("Send to Velvix Agent"));
        for (const VelvixLink::Agent &agent : m_model.agents())
            agents->addAction(agent.title, this, [this, clip, agent] { m_actions.sendToAgent(clip, agent); });
    }
    menu->addSeparator();
    menu->addAction(tr("Remove from Snipwell"), this, [this, clip] { m_actions.remove(clip); })
        ->setShortcut(Qt::Key_Delete);
    return menu;
}

void IslandView::showMenu(const QPoint &position)
{
    // The position is in the viewport's coordinates, hence the viewport's mapToGlobal() below. A
    // click beneath the last row finds no index and opens nothing.
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return;
    execMenu(index.data(ClipListModel::ClipRole).value<Clip>(), m_list->viewport()->mapToGlobal(position));
}

void IslandView::openRowMenu(int row)
{
    // The row comes from the caller and at() below requires one in range.
    if (row < 0 || row >= m_clips->rowCount())
        return;
    const QModelIndex index = m_clips->index(row);
    // Scrolled first, because visualRect() depends on the scroll position and the menu is to open
    // at a row in view.
    m_list->scrollTo(index);
    const QRect rect = m_list->visualRect(index);
    execMenu(m_clips->clips().at(row), m_list->viewport()->mapToGlobal(QPoint(rect.left() + 40, rect.bottom())));
}

void IslandView::execMenu(const Clip &clip, const QPoint &globalPosition)
{
    const std::unique_ptr<QMenu> menu = rowMenu(clip);
    // Blocks in an event loop of its own until the menu closes, so menuClosed follows whether an
    // entry was picked or not.
    menu->exec(globalPosition);
    emit menuClosed();
}
