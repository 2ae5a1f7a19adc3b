/*
 * Shows the version, the log button and the state of updates, and passes clicks on to the model.
 * refresh() reads the updater afresh and sets the controls from it; the constructor ends with it,
 * once every widget exists. Without an updater, or with one that cannot check, the controls are
 * disabled and the note on system packages appears.
 */
#include "UpdatesTab.h"

#include "SettingsForm.h"
#include "SettingsModel.h"
#include "platform/Updater.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

UpdatesTab::UpdatesTab(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_automatic(new QCheckBox(tr("Automatically check for updates")))
    , m_checkNow(new QPushButton(tr("Check Now")))
    , m_lastCheck(SettingsForm::note(QString()))
    , m_noFeed(SettingsForm::note(tr("Snipwell is updated with your system's packages.")))
{
    auto *tab = new QVBoxLayout(this);
    QVBoxLayout *section = SettingsForm::section(*tab, QString());
    auto *lines = new QFormLayout;
    lines->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    lines->addRow(tr("Version"), new QLabel(versionText()));
    auto *openLog = new QPushButton(tr("Open Log"));
    lines->addRow(tr("Log"), openLog);
    section->addLayout(lines);
    section->addWidget(m_automatic);
    auto *check = new QHBoxLayout;
    check->addWidget(m_checkNow);
    check->addWidget(m_lastCheck);
    check->addStretch(1);
    m_lastCheck->setWordWrap(false);
    section->addLayout(check);
    section->addWidget(m_noFeed);
    connect(openLog, &QPushButton::clicked, this, [this] { m_model.openLog(); });
    // clicked comes from the user alone. toggled would also fire when refresh() sets the box, and
    // so write the value just read back into the model.
    connect(m_automatic, &QCheckBox::clicked, this, [this](bool on) { m_model.setAutomaticUpdates(on); });
    connect(m_checkNow, &QPushButton::clicked, this, [this] { m_model.checkForUpdates(); });
    tab->addStretch(1);
    refresh();
}

QString UpdatesTab::versionText()
{
    // Both macros must be string literals, as QStringLiteral needs; "1.2" and "345" would read 1.2
    // (345).
    return QStringLiteral(SNIPWELL_VERSION) + u" (" + QStringLiteral(SNIPWELL_BUILD) + u")";
}

void UpdatesTab::refresh()
{
    // May be null, so each use below tests it first and falls back to unchecked, disabled and no
    // last check.
    const platform::Updater *updater = m_model.updater();
    const bool canCheck = updater && updater->canCheckForUpdates();
    // The tick follows the updater's setting even while the box is disabled.
    m_automatic->setChecked(updater && updater->automaticallyChecks());
    m_automatic->setEnabled(canCheck);
    m_checkNow->setEnabled(canCheck);
    m_noFeed->setVisible(!canCheck);
    const std::optional<QDateTime> last = updater ? updater->lastCheck() : std::nullopt;
    // With no check recorded there is no date to show, so the label is hidden and its text left
    // alone.
    m_lastCheck->setVisible(last.has_value());
    if (last)
        m_lastCheck->setText(tr("Last checked ") + QLocale().toString(last->toLocalTime(), QLocale::ShortFormat));
}
