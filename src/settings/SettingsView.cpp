#include "SettingsView.h"

#include "AIToolsTab.h"
#include "GeneralTab.h"
#include "PrivacyTab.h"
#include "SettingsForm.h"
#include "SettingsModel.h"
#include "UpdatesTab.h"
#include "VelvixTab.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QScrollArea *scrolling(QWidget *tab)
{
    auto *area = new QScrollArea;
    area->setWidget(tab);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the tab bar straight to the tab's first control; the area still
    // scrolls to show whichever control has the keyboard.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

} // namespace

SettingsView::SettingsView(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_tabs(new QTabWidget)
    , m_general(new GeneralTab(model))
    , m_privacy(new PrivacyTab(model))
    , m_aiTools(new AIToolsTab(model))
    , m_velvix(new VelvixTab(model))
    , m_updates(new UpdatesTab(model))
    , m_saveError(SettingsForm::errorNote())
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(preferredWidth, minimumHeight);
    auto *layout = new QVBoxLayout(this);
    m_tabs->addTab(scrolling(m_general), QIcon::fromTheme(u"preferences-system"_qs), tr("General"));
    m_tabs->addTab(scrolling(m_privacy), QIcon::fromTheme(u"security-high"_qs), tr("Privacy"));
    m_tabs->addTab(scrolling(m_aiTools), QIcon::fromTheme(u"applications-development"_qs), tr("AI Tools"));
    m_tabs->addTab(scrolling(m_velvix), QIcon::fromTheme(u"utilities-terminal"_qs), tr("Velvix"));
    m_tabs->addTab(scrolling(m_updates), QIcon::fromTheme(u"system-software-update"_qs), tr("Updates"));
    layout->addWidget(m_tabs);
    m_saveError->setWordWrap(true);
    m_saveError->hide();
    layout->addWidget(m_saveError);
    connect(&m_model, &SettingsModel::changed, this, &SettingsView::refresh);
    fitSize();
}

void SettingsView::fitSize()
{
    const int frame = m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    const QMargins margins = layout()->contentsMargins();
    // The tab's page sits in the pane's frame: as measured once laid out, else as the style
    // says the frame is.
    const int pane = std::max(2 * frame, m_tabs->width() - m_tabs->currentWidget()->width());
    const int sides = margins.left() + margins.right() + pane;
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // The title bar, once the window has one, is on the screen too.
    const int room = screen.height() - (frameGeometry().height() - height());
    const QList<const QWidget *> tabs{m_general, m_privacy, m_aiTools, m_velvix, m_updates};

    // As wide as the widest tab (or the row of tabs) needs, so that no row of buttons is
    // squeezed when the text is large.
    const auto widthNeeded = [&] {
        int content = m_tabs->tabBar()->sizeHint().width();
        for (const QWidget *tab : tabs)
            content = std::max(content, tab->minimumSizeHint().width());
        return std::max(preferredWidth, content + sides);
    };
    // As high as the tab needs at the window's width: wrapped notes are as tall as the
    // width makes them.
    const auto tabHeight = [&](const QWidget *tab, int windowWidth) {
        return tab->hasHeightForWidth() ? tab->heightForWidth(windowWidth - sides) : tab->sizeHint().height();
    };
    const auto heightNeeded = [&](int windowWidth) {
        int tab = 0;
        for (const QWidget *each : tabs)
            tab = std::max(tab, tabHeight(each, windowWidth));
        int chrome = margins.top() + margins.bottom() + m_tabs->tabBar()->sizeHint().height() + 2 * frame;
        if (!m_saveError->isHidden())
            chrome += layout()->spacing() + m_saveError->heightForWidth(windowWidth - margins.left() - margins.right());
        return std::max(minimumHeight, tab + chrome);
    };

    int width = widthNeeded();
    int height = heightNeeded(width);
    // A large font on a low screen: the sections of the tallest tabs in two columns, when
    // the screen is wide enough for them, rather than tabs to scroll.
    for (const auto &[tab, sections] : {std::pair<const QWidget *, SettingsForm::Sections *>{m_general, &m_general->sections()},
                                        {m_privacy, &m_privacy->sections()}}) {
        if (!screen.isValid() || height <= room || sections->columns() != 1)
            continue;
        sections->setColumns(2);
        const int wider = widthNeeded();
        if (wider <= screen.width() && heightNeeded(wider) < height) {
            width = wider;
            height = heightNeeded(width);
        } else {
            sections->setColumns(1);
        }
    }
    // Never lower than before, so that notes coming and going do not make the window jump.
    height = std::max(height, this->height());
    if (screen.isValid()) {
        width = std::min(width, screen.width());
        if (height > room) {
            // A screen too low for the tab: it scrolls, and its scroll bar takes room beside it.
            height = std::max(minimumHeight, room);
            width = std::min(width + style()->pixelMetric(QStyle::PM_ScrollBarExtent), screen.width());
        }
    }
    if (QSize(width, height) == size())
        return;
    setFixedSize(width, height);
    // Grown where it stands, it may reach past the screen's edge: back onto it.
    if (isVisible() && screen.isValid() && !screen.contains(frameGeometry())) {
        const QRect frameRect = frameGeometry();
        const int dx = std::min(0, screen.right() - frameRect.right()) + std::max(0, screen.left() - frameRect.left());
        const int dy = std::min(0, screen.bottom() - frameRect.bottom()) + std::max(0, screen.top() - frameRect.top());
        move(pos() + QPoint(dx, dy));
    }
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown, the window has its title bar, which takes some of the screen's height.
    fitSize();
}

void SettingsView::refresh()
{
    m_general->refresh();
    m_privacy->refresh();
    m_aiTools->refresh();
    m_velvix->refresh();
    m_updates->refresh();
    const std::optional<QString> saveError = m_model.saveError();
    m_saveError->setText(saveError.value_or(QString()));
    m_saveError->setVisible(saveError.has_value());
    fitSize();
}

void SettingsView::changeEvent(QEvent *event)
{
    // Another window (of any program) took the focus: the recorder would not hear the keys.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_model.endRecording();
    QWidget::changeEvent(event);
}

void SettingsView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    // The recorder takes every key while it records, so only a typed change is left to keep.
    const auto *field = qobject_cast<QLineEdit *>(focusWidget());
    if (!field || !field->isModified())
        close();
}

void SettingsView::hideEvent(QHideEvent *event)
{
    m_model.endRecording();
    if (m_onHide)
        m_onHide();
    QWidget::hideEvent(event);
}
