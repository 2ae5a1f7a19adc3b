/*
 * Shows the switch for the Velvix link and a line on the terminal's state. A click stores the
 * preference through the model; refresh() reads it back and has a pool thread ask whether the
 * terminal is installed and running. The answer comes back to the main thread, where show() paints
 * it unless a newer question has been asked.
 */
#include "VelvixTab.h"

#include "SettingsForm.h"
#include "SettingsModel.h"
#include "core/Prefs.h"
#include "terminal/VelvixLink.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QThreadPool>
#include <QVBoxLayout>

VelvixTab::VelvixTab(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_use(new QCheckBox(tr("Use Velvix when it is running")))
    , m_mark(new QLabel)
    , m_state(new QLabel)
{
    auto *tab = new QVBoxLayout(this);
    QVBoxLayout *link = SettingsForm::section(*tab, QString());
    link->addWidget(m_use);
    link->addWidget(SettingsForm::note(tr("Clips you copy in Velvix note the agent and project they came from, and "
                                          "you can send a clip to an agent's prompt.")));
    // clicked, unlike toggled, is not sent by setChecked(), so refresh() does not write the
    // preference back.
    connect(m_use, &QCheckBox::clicked, this, [this](bool on) { m_model.setFlag(PrefKey::velvixEnabled, on); });

    QVBoxLayout *state = SettingsForm::section(*tab, QString());
    auto *line = new QHBoxLayout;
    line->addWidget(m_mark);
    line->addWidget(m_state, 1);
    state->addLayout(line);
    tab->addStretch(1);
    refresh();
}

QString VelvixTab::stateText(bool installed, bool running)
{
    if (!installed)
        return tr("Velvix is not installed");
    return running ? tr("Velvix is running") : tr("Velvix is not running");
}

void VelvixTab::refresh()
{
    m_use->setChecked(Prefs::velvixEnabled());
    // Asking the terminal opens its socket: never on the main thread.
    const int asked = ++m_asked;
    // The tab may be deleted while the question is out; the guarded pointer is then null and the
    // answer is dropped. After two quick refreshes m_asked is 2, so the answer to question 1 is
    // ignored.
    QPointer<VelvixTab> self(this);
    QThreadPool::globalInstance()->start([self, asked] {
        const bool installed = VelvixLink::isInstalled();
        const bool running = installed && VelvixLink::isOpen();
        // Posted to the application object so that the pointer test and the widget updates happen
        // on the main thread.
        QMetaObject::invokeMethod(qApp, [self, asked, installed, running] {
            if (self && asked == self->m_asked)
                self->show(installed, running);
        });
    });
}

void VelvixTab::show(bool installed, bool running)
{
    // Without the terminal the switch keeps its stored value but cannot be changed.
    m_use->setEnabled(installed);
    m_state->setText(stateText(installed, running));
    m_mark->setText(installed ? (running ? u"\u2714"_qs : u"\u25CB"_qs) : QString());
    m_mark->setVisible(installed);
}
