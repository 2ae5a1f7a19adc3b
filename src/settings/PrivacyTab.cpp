/*
 * Builds a settings page and ties its controls to the shared model. A control does not keep the
 * user's change itself: its handler calls the model, the model says changed(), the window answers
 * by calling refresh(), and refresh() sets the controls from Prefs again. A change that was
 * refused or not saved is undone on screen by that same path. Clearing the history is the
 * exception, going straight to the app's action.
 */
#include "PrivacyTab.h"

#include "AppChooser.h"
#include "IgnoredAppsModel.h"
#include "PasteKeysList.h"
#include "SettingsForm.h"
#include "SettingsModel.h"
#include "core/Prefs.h"
#include "store/Store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Decides which label carries "(default)"; it does not set the preference. The mark shows in the
// picker as long as this value is among retentionChoices().
constexpr int defaultRetention = 5000;
constexpr int iconSize = 22;
constexpr int visibleRows = 5;

} // namespace

const QList<int> &PrivacyTab::retentionChoices()
{
    // The picker lists these in this order. A stored limit that is not here cannot be shown as
    // selected.
    static const QList<int> choices = {1000, 5000, 10000, 25000, 100000, Store::noLimit};
    return choices;
}

QString PrivacyTab::retentionLabel(int limit)
{
    // Tested before formatting, so that the marker value is not printed as a number of clips.
    if (limit == Store::noLimit)
        return tr("No limit");
    const QString number = QLocale().toString(limit);
    return limit == defaultRetention ? tr("%1 clips (default)").arg(number) : tr("%1 clips").arg(number);
}

PrivacyTab::PrivacyTab(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_ignoredApps(new IgnoredAppsModel(this))
    , m_ignored(new QListView)
    , m_noneIgnored(SettingsForm::note(tr("No apps are ignored.")))
    , m_addApp(new QPushButton(tr("Add App...")))
    , m_removeApp(new QPushButton(tr("Remove")))
    , m_restore(new QPushButton(tr("Restore Defaults")))
    , m_retention(new QComboBox)
    , m_clearOnQuit(new QCheckBox(tr("Clear history when Snipwell quits")))
    , m_clearHistory(new QPushButton(tr("Clear History...")))
    , m_keepSelections(new QCheckBox(tr("Also keep text you select with the mouse")))
{
    // Built one section under the other, in reading order; laid out by m_sections.
    auto *tab = new QVBoxLayout;
    // Sections copies these margins and this spacing to its own layouts before it deletes this
    // one, so the numbers still count.
    tab->setContentsMargins(8, 4, 8, 4);
    tab->setSpacing(6);

    QVBoxLayout *ignored = SettingsForm::section(*tab, tr("Ignored apps"));
    // A view over a model: thousands of ignored apps cost only the rows in sight.
    m_ignored->setModel(m_ignoredApps);
    // Lets the view measure one row and use that size for the others, which holds while rows share
    // one height.
    m_ignored->setUniformItemSizes(true);
    m_ignored->setIconSize(QSize(iconSize, iconSize));
    m_ignored->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ignored->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Five rows of 22 + 6 pixels make 140, plus the frame above and below.
    m_ignored->setFixedHeight(visibleRows * (iconSize + 6) + 2 * m_ignored->frameWidth());
    m_ignored->setAccessibleName(tr("Ignored apps"));
    ignored->addWidget(m_ignored);
    ignored->addWidget(m_noneIgnored);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addApp);
    buttons->addWidget(m_removeApp);
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    ignored->addLayout(buttons);
    ignored->addWidget(SettingsForm::note(
        tr("Snipwell never saves what you copy in these apps. Password managers are ignored by default.")));
    // Cancelling the chooser gives no id, and the list stays as it is.
    connect(m_addApp, &QPushButton::clicked, this, [this] {
        if (const auto id = AppChooser::choose(window()))
            m_model.addIgnoredApp(*id);
    });
    m_removeApp->setEnabled(false);
    // setModel() made this selection model, so the connection must come after it. Setting another
    // model later would replace the selection model and leave the button deaf.
    connect(m_ignored->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_removeApp->setEnabled(m_ignored->selectionModel()->hasSelection()); });
    connect(m_removeApp, &QPushButton::clicked, this, [this] {
        // The ids are gathered before the model is called: its changed() leads back into
        // refresh(), which refills the rows and may make the indexes stale.
        QStringList ids;
        for (const QModelIndex &index : m_ignored->selectionModel()->selectedRows())
            ids.append(index.data(IgnoredAppsModel::IdRole).toString());
        m_model.removeIgnoredApps(ids);
    });
    connect(m_restore, &QPushButton::clicked, this, [this] { m_model.restoreIgnoredDefaults(); });

    SettingsForm::section(*tab, tr("App paste keys"))->addWidget(new PasteKeysList(m_model));

    QVBoxLayout *history = SettingsForm::section(*tab, tr("History"));
    // The limit travels as item data beside its translated label; refresh() finds the row by it
    // and the handler reads it back.
    for (int limit : retentionChoices())
        m_retention->addItem(retentionLabel(limit), limit);
    m_retention->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *keep = new QHBoxLayout;
    auto *keepLabel = new QLabel(tr("Keep the last"));
    keepLabel->setBuddy(m_retention);
    keep->addWidget(keepLabel);
    keep->addStretch(1);
    keep->addWidget(m_retention);
    history->addLayout(keep);
    history->addWidget(SettingsForm::note(tr("Older clips are removed first. Pinned clips never count and are never "
                                             "removed.")));
    history->addWidget(m_clearOnQuit);
    history->addWidget(m_keepSelections);
    history->addWidget(SettingsForm::note(tr("Kept once the selection has stayed the same for a second, with the same "
                                             "care as copies: never from ignored apps or marked passwords.")));
    auto *clear = new QHBoxLayout;
    clear->addStretch(1);
    clear->addWidget(m_clearHistory);
    history->addLayout(clear);
    // activated comes from the user's choice, not from setCurrentIndex(). If the user cancels the
    // app's question, the refresh that follows puts the stored limit back.
    connect(m_retention, &QComboBox::activated, this,
            [this](int index) { m_model.setRetention(m_retention->itemData(index).toInt()); });
    // clicked, unlike toggled, is not sent by setChecked(), so refresh() cannot write a preference
    // back.
    connect(m_clearOnQuit, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::clearOnQuit, on); });
    m_keepSelections->setAccessibleName(tr("Also keep text you select with the mouse"));
    connect(m_keepSelections, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::keepSelections, on); });
    connect(m_clearHistory, &QPushButton::clicked, this, [this] {
        // The app may have left this action empty, and calling an empty std::function throws.
        if (m_model.actions().clearHistory)
            m_model.actions().clearHistory();
    });

    // Ignored apps and their paste keys; the history.
    m_sections = std::make_unique<SettingsForm::Sections>(*this, tab, 2);
    refresh();
}

// Defined here, where Sections is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
PrivacyTab::~PrivacyTab() = default;

void PrivacyTab::refresh()
{
    m_ignoredApps->setIds(Prefs::ignoredApps());
    // Either the list or the note is visible, judged by the rows just set.
    m_ignored->setVisible(m_ignoredApps->rowCount() > 0);
    m_noneIgnored->setVisible(m_ignoredApps->rowCount() == 0);
    // A model reset drops the selection without sending selectionChanged, so the button is set
    // here as well.
    m_removeApp->setEnabled(m_ignored->selectionModel()->hasSelection());
    {
        const QSignalBlocker blocker(m_retention);
        // findData() gives -1 for a limit not offered, say 2000: the picker then shows no choice,
        // and the stored limit stays.
        m_retention->setCurrentIndex(m_retention->findData(Prefs::retentionLimit()));
    }
    m_clearOnQuit->setChecked(Prefs::clearOnQuit());
    m_keepSelections->setChecked(Prefs::keepSelections());
}
