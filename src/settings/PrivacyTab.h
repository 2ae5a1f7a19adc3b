#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class SettingsModel;

// The ignored apps and the history's size and clearing. Every control shows the preference
// read in refresh() and writes through the model.
class PrivacyTab : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyTab(SettingsModel &model, QWidget *parent = nullptr);

    void refresh();

    // "1,000 clips", "5,000 clips (default)", ... in the user's locale.
    static QString retentionLabel(int limit);
    static const QList<int> &retentionChoices();

    QWidget *ignoredList() const { return m_ignored; }
    QComboBox *retentionPicker() const { return m_retention; }
    QCheckBox *clearOnQuitToggle() const { return m_clearOnQuit; }
    QPushButton *addAppButton() const { return m_addApp; }
    QPushButton *restoreDefaultsButton() const { return m_restore; }
    QPushButton *clearHistoryButton() const { return m_clearHistory; }

private:
    void fillIgnoredList();

    SettingsModel &m_model;
    QWidget *m_ignored;
    QVBoxLayout *m_ignoredRows;
    QPushButton *m_addApp;
    QPushButton *m_restore;
    QComboBox *m_retention;
    QCheckBox *m_clearOnQuit;
    QPushButton *m_clearHistory;
};
