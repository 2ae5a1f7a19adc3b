#include "PrivacyTab.h"

#include "AppChooser.h"
#include "PasteKeysList.h"
#include "SettingsForm.h"
#include "SettingsModel.h"
#include "SettingsStyle.h"
#include "core/Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int defaultRetention = 5000;
constexpr int iconSize = 22;

QWidget *ignoredRow(const AppEntry &entry, const std::function<void()> &remove)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *icon = new QLabel;
    icon->setFixedSize(iconSize, iconSize);
    icon->setPixmap(entry.icon().pixmap(iconSize, iconSize));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(new QLabel(entry.name));
    if (entry.name != entry.id) {
        QLabel *id = SettingsForm::note(entry.id);
        QFont font = id->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        id->setFont(font);
        names->addWidget(id);
    }
    layout->addLayout(names);
    layout->addStretch(1);
    auto *button = new QPushButton(QObject::tr("Remove"));
    button->setObjectName(u"remove:"_qs + entry.id);
    QObject::connect(button, &QPushButton::clicked, row, remove);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

const QList<int> &PrivacyTab::retentionChoices()
{
    static const QList<int> choices = {1000, 5000, 10000, 25000};
    return choices;
}

QString PrivacyTab::retentionLabel(int limit)
{
    const QString number = QLocale().toString(limit);
    return limit == defaultRetention ? tr("%1 clips (default)").arg(number) : tr("%1 clips").arg(number);
}

PrivacyTab::PrivacyTab(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_ignored(new QWidget)
    , m_ignoredRows(new QVBoxLayout(m_ignored))
    , m_addApp(new QPushButton(tr("Add App...")))
    , m_restore(new QPushButton(tr("Restore Defaults")))
    , m_retention(new QComboBox)
    , m_clearOnQuit(new QCheckBox(tr("Clear history when Snipwell quits")))
    , m_clearHistory(new QPushButton(tr("Clear History...")))
{
    auto *tab = new QVBoxLayout(this);
    tab->setContentsMargins(8, 4, 8, 4);
    tab->setSpacing(6);

    QVBoxLayout *ignored = SettingsForm::section(*tab, tr("Ignored apps"));
    m_ignoredRows->setContentsMargins(0, 0, 0, 0);
    m_ignoredRows->setSpacing(6);
    ignored->addWidget(m_ignored);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addApp);
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    ignored->addLayout(buttons);
    ignored->addWidget(SettingsForm::note(
        tr("Snipwell never saves what you copy in these apps. Password managers are ignored by default.")));
    connect(m_addApp, &QPushButton::clicked, this, [this] {
        if (const auto id = AppChooser::choose(window()))
            m_model.addIgnoredApp(*id);
    });
    connect(m_restore, &QPushButton::clicked, this, [this] { m_model.restoreIgnoredDefaults(); });

    SettingsForm::section(*tab, tr("App paste keys"))->addWidget(new PasteKeysList(m_model));

    QVBoxLayout *history = SettingsForm::section(*tab, tr("History"));
    for (int limit : retentionChoices())
        m_retention->addItem(retentionLabel(limit), limit);
    m_retention->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *keep = new QHBoxLayout;
    keep->addWidget(new QLabel(tr("Keep the last")));
    keep->addStretch(1);
    keep->addWidget(m_retention);
    history->addLayout(keep);
    history->addWidget(SettingsForm::note(tr("Older clips are removed first. Pinned clips never count and are never "
                                             "removed.")));
    history->addWidget(m_clearOnQuit);
    auto *clear = new QHBoxLayout;
    clear->addStretch(1);
    clear->addWidget(m_clearHistory);
    history->addLayout(clear);
    connect(m_retention, &QComboBox::activated, this,
            [this](int index) { m_model.setRetention(m_retention->itemData(index).toInt()); });
    connect(m_clearOnQuit, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::clearOnQuit, on); });
    connect(m_clearHistory, &QPushButton::clicked, this, [this] {
        if (m_model.actions().clearHistory)
            m_model.actions().clearHistory();
    });

    tab->addStretch(1);
    refresh();
}

void PrivacyTab::refresh()
{
    fillIgnoredList();
    {
        const QSignalBlocker blocker(m_retention);
        m_retention->setCurrentIndex(m_retention->findData(Prefs::retentionLimit()));
    }
    m_clearOnQuit->setChecked(Prefs::clearOnQuit());
}

void PrivacyTab::fillIgnoredList()
{
    // The button that asked for this redraw may sit in one of these rows: let it finish first.
    while (QLayoutItem *item = m_ignoredRows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<AppEntry> entries = m_model.ignoredApps();
    if (entries.isEmpty())
        m_ignoredRows->addWidget(SettingsForm::note(tr("No apps are ignored.")));
    for (const AppEntry &entry : entries)
        m_ignoredRows->addWidget(ignoredRow(entry, [this, id = entry.id] { m_model.removeIgnoredApp(id); }));
}
