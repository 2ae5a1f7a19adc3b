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
    setFixedSize(fixedWidth, minimumHeight);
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
    fitHeight();
}

void SettingsView::fitHeight()
{
    const int frame = m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    const QMargins margins = layout()->contentsMargins();
    const int tabWidth = fixedWidth - margins.left() - margins.right() - 2 * frame;
    // Wrapped notes are as tall as the width makes them.
    const int content =
        m_general->hasHeightForWidth() ? m_general->heightForWidth(tabWidth) : m_general->sizeHint().height();
    int chrome = margins.top() + margins.bottom() + m_tabs->tabBar()->sizeHint().height() + 2 * frame;
    if (!m_saveError->isHidden())
        chrome += layout()->spacing() + m_saveError->heightForWidth(fixedWidth - margins.left() - margins.right());
    int wanted = std::max({minimumHeight, height(), content + chrome});
    if (const QScreen *screen = this->screen())
        wanted = std::min(wanted, std::max(minimumHeight, screen->availableGeometry().height()));
    if (wanted != height())
        setFixedSize(fixedWidth, wanted);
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
    fitHeight();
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
