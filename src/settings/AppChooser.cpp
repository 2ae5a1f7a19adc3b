/*
 * Sorts the entries it is given, shows one list row for each and hands back the app id of the row
 * the user accepts. Each row stores an index into m_entries, and both the search and the selection
 * go through it, so the order of m_entries must not change once the rows exist. The search hides
 * rows instead of removing them, so the current row can be a hidden one; the button state and
 * selected() both test for that.
 */
#include "AppChooser.h"

#include "SettingsModel.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

AppChooser::AppChooser(const QList<DesktopEntries::Entry> &entries, QWidget *parent)
    : QDialog(parent)
    , m_entries(entries)
    , m_search(new QLineEdit)
    , m_list(new QListWidget)
    , m_ignore(nullptr)
{
    setWindowTitle(tr("Choose an app to ignore"));
    resize(380, 460);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto shown = [](const DesktopEntries::Entry &entry) { return entry.name.isEmpty() ? entry.id : entry.name; };
    // Sorted before the rows are built, since they keep indices. An entry without a name sorts by
    // its id, and entries that compare equal stay in the order they came.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [&](const auto &a, const auto &b) { return collator.compare(shown(a), shown(b)) < 0; });

    auto *layout = new QVBoxLayout(this);
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    m_list->setIconSize(QSize(22, 22));
    for (int i = 0; i < m_entries.size(); ++i) {
        const DesktopEntries::Entry &entry = m_entries[i];
        const AppEntry row = AppEntry::of(entry.id, entry);
        auto *item = new QListWidgetItem(row.icon(), row.name, m_list);
        item->setData(Qt::UserRole, i);
        item->setToolTip(entry.id);
    }
    m_search->setAccessibleName(tr("Search apps"));
    m_list->setAccessibleName(tr("Apps"));
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    m_ignore = buttons->addButton(tr("Ignore"), QDialogButtonBox::AcceptRole);
    m_ignore->setDefault(true);
    m_ignore->setEnabled(false);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &AppChooser::filter);
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { m_ignore->setEnabled(current && !current->isHidden()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void AppChooser::filter(const QString &text)
{
    const QString needle = text.trimmed();
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const DesktopEntries::Entry &entry = m_entries[item->data(Qt::UserRole).toInt()];
        // A row stays if its shown name or its id contains the text, so an app can be found by an
        // id that only its tooltip shows. Text of blanks alone shows every row.
        item->setHidden(!needle.isEmpty() && !item->text().contains(needle, Qt::CaseInsensitive)
                        && !entry.id.contains(needle, Qt::CaseInsensitive));
    }
    // Hiding the current row does not change which item is current, so currentItemChanged stays
    // silent and the button is updated here.
    QListWidgetItem *current = m_list->currentItem();
    m_ignore->setEnabled(current && !current->isHidden());
}

std::optional<DesktopEntries::Entry> AppChooser::selected() const
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item || item->isHidden())
        return std::nullopt;
    return m_entries[item->data(Qt::UserRole).toInt()];
}

std::optional<QString> AppChooser::choose(QWidget *parent)
{
    AppChooser chooser(DesktopEntries::all(), parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    const auto entry = chooser.selected();
    if (!entry)
        return std::nullopt;
    // Trimmed only for this test: an id of nothing but blanks is refused, and another id is
    // returned as it stands.
    if (entry->id.trimmed().isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Could not read that app"), tr("Could not read that app"),
                        QMessageBox::Ok, parent);
        box.setInformativeText(tr("Its desktop entry gives no app id Snipwell can use."));
        box.exec();
        return std::nullopt;
    }
    return entry->id;
}
