#pragma once

#include "platform/KeyPoster.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QVBoxLayout;
class SettingsModel;

// The "App paste keys" list: one row per app the user chose a paste key for (its icon and
// name, the key, Remove), and "Add App..." to choose one more among the installed apps.
// Every change is kept in the preferences at once; refresh() reads them again, and does so
// whenever the model says the preferences changed.
class PasteKeysList : public QWidget {
    Q_OBJECT
public:
    explicit PasteKeysList(SettingsModel &model, QWidget *parent = nullptr);

    void refresh();

    // Adds a row for the app id with the key it pastes with when nothing is chosen (nothing
    // for an id already listed or an empty one): what choosing an app with "Add App..." does.
    void add(const QString &appId);

    QPushButton *addAppButton() const { return m_addApp; }
    // The key picker in the app's row, or null when the app has no row.
    QComboBox *keyPicker(const QString &appId) const;

private:
    QWidget *row(const QString &appId, platform::PasteChord chord);

    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
    QPushButton *m_addApp;
};
