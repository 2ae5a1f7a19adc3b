#pragma once

#include <QWidget>

#include <memory>

class IgnoredAppsModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class SettingsModel;
namespace SettingsForm {
class Sections;
}

// The ignored apps and the history's size and clearing. Every control shows the preference
// read in refresh() and writes through the model.
class PrivacyTab : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyTab(SettingsModel &model, QWidget *parent = nullptr);
    ~PrivacyTab() override;

    // Its sections in one column or two (see SettingsForm::Sections).
    SettingsForm::Sections &sections() const { return *m_sections; }

    void refresh();

    // "1,000 clips", "5,000 clips (default)", ... in the user's locale.
    static QString retentionLabel(int limit);
    static const QList<int> &retentionChoices();

    QListView *ignoredList() const { return m_ignored; }
    IgnoredAppsModel *ignoredApps() const { return m_ignoredApps; }
    QPushButton *removeAppButton() const { return m_removeApp; }
    QComboBox *retentionPicker() const { return m_retention; }
    QCheckBox *clearOnQuitToggle() const { return m_clearOnQuit; }
    QCheckBox *keepSelectionsToggle() const { return m_keepSelections; }
    QPushButton *addAppButton() const { return m_addApp; }
    QPushButton *restoreDefaultsButton() const { return m_restore; }
    QPushButton *clearHistoryButton() const { return m_clearHistory; }

private:
    std::unique_ptr<SettingsForm::Sections> m_sections;
    SettingsModel &m_model;
    IgnoredAppsModel *m_ignoredApps;
    QListView *m_ignored;
    QLabel *m_noneIgnored;
    QPushButton *m_addApp;
    QPushButton *m_removeApp;
    QPushButton *m_restore;
    QComboBox *m_retention;
    QCheckBox *m_clearOnQuit;
    QPushButton *m_clearHistory;
    QCheckBox *m_keepSelections;
};
