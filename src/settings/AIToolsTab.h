#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingsModel;

// Whether AI tools may reach the history over MCP, which of the apps that connected may, and
// the buttons that register Snipwell with them. Every control shows the preference read in
// refresh() and writes through the model.
class AIToolsTab : public QWidget {
    Q_OBJECT
public:
    explicit AIToolsTab(SettingsModel &model, QWidget *parent = nullptr);

    void refresh();

    // "Claude Code" for claude-code, "Claude Desktop" for claude-ai, else the name as stored.
    static QString clientLabel(const QString &name);

    QCheckBox *enabledToggle() const { return m_enabled; }
    QCheckBox *clipboardToggle() const { return m_clipboard; }
    // The clients' toggles, in the stored order.
    QList<QCheckBox *> clientToggles() const;
    QLabel *noClientsLine() const { return m_noClients; }
    // Busy (disabled, "Adding to Claude Code...") while the registration runs.
    QPushButton *claudeCodeButton() const { return m_claudeCode; }

private:
    void addToClaudeCode();

    SettingsModel &m_model;
    QCheckBox *m_enabled;
    QCheckBox *m_clipboard;
    QLabel *m_noClients;
    QWidget *m_clients;
    QVBoxLayout *m_clientRows;
    QPushButton *m_claudeCode;
};
