#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class SettingsModel;

// The version, the diagnostic log and software updates. Without an update feed (the usual
// case: Snipwell comes with the system's packages) the update controls are off and a note
// says why.
class UpdatesTab : public QWidget {
    Q_OBJECT
public:
    explicit UpdatesTab(SettingsModel &model, QWidget *parent = nullptr);

    void refresh();

    // "0.1.0 (3f2a9c1)": the version and the build (the commit built, else "?").
    static QString versionText();

    QCheckBox *automaticToggle() const { return m_automatic; }
    QPushButton *checkNowButton() const { return m_checkNow; }
    QLabel *lastCheckLine() const { return m_lastCheck; }
    QLabel *noFeedNote() const { return m_noFeed; }

private:
    SettingsModel &m_model;
    QCheckBox *m_automatic;
    QPushButton *m_checkNow;
    QLabel *m_lastCheck;
    QLabel *m_noFeed;
};
