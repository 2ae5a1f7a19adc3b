#include "SettingsView.h"

#include "AIToolsTab.h"
#include "GeneralTab.h"
#include "PrivacyTab.h"
#include "SettingsModel.h"
#include "UpdatesTab.h"
#include "VelvixTab.h"

#include <QEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QScrollArea *scrolling(QWidget *tab)
{
    auto *area = new QScrollArea;
    area->setWidget(tab);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(fixedSize);
    auto *layout = new QVBoxLayout(this);
    m_tabs->addTab(scrolling(m_general), QIcon::fromTheme(u"preferences-system"_qs), tr("General"));
    m_tabs->addTab(scrolling(m_privacy), QIcon::fromTheme(u"security-high"_qs), tr("Privacy"));
    m_tabs->addTab(scrolling(m_aiTools), QIcon::fromTheme(u"applications-development"_qs), tr("AI Tools"));
    m_tabs->addTab(scrolling(m_velvix), QIcon::fromTheme(u"utilities-terminal"_qs), tr("Velvix"));
    m_tabs->addTab(scrolling(m_updates), QIcon::fromTheme(u"system-software-update"_qs), tr("Updates"));
    layout->addWidget(m_tabs);
    connect(&m_model, &SettingsModel::changed, this, &SettingsView::refresh);
}

void SettingsView::refresh()
{
    m_general->refresh();
    m_privacy->refresh();
    m_aiTools->refresh();
    m_velvix->refresh();
    m_updates->refresh();
}

void SettingsView::changeEvent(QEvent *event)
{
    // Another window (of any program) took the focus: the recorder would not hear the keys.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_model.endRecording();
    QWidget::changeEvent(event);
}

void SettingsView::hideEvent(QHideEvent *event)
{
    m_model.endRecording();
    if (m_onHide)
        m_onHide();
    QWidget::hideEvent(event);
}
