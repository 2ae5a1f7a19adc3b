/*
 * Lists the apps with a paste key of their own and lets the user add, change or remove one.
 * PasteKeys holds the choices and the widget keeps no copy: add() and the Remove button write
 * there and then call refresh(), which drops the rows and builds them again from
 * PasteKeys::chosen(). A change in a picker is written without a redraw from here, as the picker
 * already shows it.
 */
#include "PasteKeysList.h"

#include "AppChooser.h"
#include "SettingsForm.h"
#include "SettingsModel.h"
#include "core/DesktopEntries.h"
#include "paste/PasteKeys.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 22;

// The object name ties a picker to its app: row() sets it and keyPicker() finds the picker by it,
// so both must build it here.
QString pickerName(const QString &appId)
{
    return u"pasteKey:"_qs + appId;
}

} // namespace

PasteKeysList::PasteKeysList(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_rows(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rows))
    , m_addApp(new QPushButton(tr("Add App...")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    layout->addWidget(m_rows);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addApp);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(SettingsForm::note(
        tr("Terminals paste with Ctrl+Shift+V, xterm and rxvt with Shift+Insert, other apps with Ctrl+V. "
           "Choose another key for an app that pastes differently.")));

    connect(m_addApp, &QPushButton::clicked, this, [this] {
        AppChooser chooser(DesktopEntries::all(), window());
        chooser.setWindowTitle(tr("Choose an app"));
        chooser.ignoreButton()->setText(tr("Add"));
        if (chooser.exec() != QDialog::Accepted)
            return;
        if (const std::optional<DesktopEntries::Entry> entry = chooser.selected())
            add(entry->id);
    });
    connect(&model, &SettingsModel::changed, this, &PasteKeysList::refresh);
    refresh();
}

QComboBox *PasteKeysList::keyPicker(const QString &appId) const
{
    return m_rows->findChild<QComboBox *>(pickerName(appId));
}

void PasteKeysList::add(const QString &appId)
{
    const QString id = appId.trimmed();
    // An app already listed is left alone, or its chosen key would be replaced by the built-in
    // one.
    if (id.isEmpty() || PasteKeys::chosen().contains(id))
        return;
    // Storing the built-in key gives the app a row to edit while it starts from the key it would
    // use anyway.
    PasteKeys::choose(id, PasteKeys::builtIn(id));
    refresh();
}

void PasteKeysList::refresh()
{
    // The Remove button that asked for this redraw may sit in one of these rows: let it finish first.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr); // no longer among the rows keyPicker() looks in
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget; the two are deleted
        // separately.
        delete item;
    }
    const QMap<QString, platform::PasteChord> chosen = PasteKeys::chosen();
    // The note sits in the same layout as the rows, so the next refresh() removes it like a row.
    if (chosen.isEmpty())
        m_rowsLayout->addWidget(SettingsForm::note(tr("Every app pastes with its usual key.")));
    // The map is sorted by key, so the rows follow the app ids, not the names shown.
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        m_rowsLayout->addWidget(row(it.key(), it.value()));
}

// Builds one row without a parent; adding it to m_rowsLayout makes it a child of m_rows, where
// keyPicker() searches.
QWidget *PasteKeysList::row(const QString &appId, platform::PasteChord chord)
{
    const std::optional<QString> path = DesktopEntries::find(appId);
    const AppEntry entry = AppEntry::of(appId, path ? DesktopEntries::read(*path) : std::nullopt);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *icon = new QLabel;
    icon->setFixedSize(iconSize, iconSize);
    icon->setPixmap(entry.icon().pixmap(iconSize, iconSize));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto *name = new QLabel(entry.name);
    name->setToolTip(appId);
    layout->addWidget(name, 1);

    auto *picker = new QComboBox;
    picker->setObjectName(pickerName(appId));
    for (const platform::PasteChord key : PasteKeys::all())
        picker->addItem(PasteKeys::label(key), int(key));
    // Finds the entry by the chord's number stored as item data, not by its label. A chord that is
    // not on offer gives -1, which leaves the picker blank.
    picker->setCurrentIndex(picker->findData(int(chord)));
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so
    // building a row writes nothing back.
    connect(picker, &QComboBox::activated, this, [appId, picker](int index) {
        PasteKeys::choose(appId, platform::PasteChord(picker->itemData(index).toInt()));
    });
    layout->addWidget(picker, 0, Qt::AlignVCenter);
    // A screen reader names the picker after its app, and the button after what it removes.
    name->setBuddy(picker);

    auto *remove = new QPushButton(tr("Remove"));
    remove->setObjectName(u"removePasteKey:"_qs + appId);
    connect(remove, &QPushButton::clicked, this, [this, appId] {
        PasteKeys::choose(appId, std::nullopt);
        refresh();
    });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    remove->setAccessibleName(tr("Remove the paste key of %1").arg(entry.name));
    return row;
}
