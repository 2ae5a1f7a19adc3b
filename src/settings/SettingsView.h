#pragma once

#include <QWidget>

#include <functional>

class AIToolsTab;
class GeneralTab;
class PrivacyTab;
class UpdatesTab;
class VelvixTab;
class QTabWidget;
class SettingsModel;

// The settings window's content: its tabs, read again whenever the model says changed().
// Closing it or another window taking the focus ends a shortcut recording.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{580, 560};

    explicit SettingsView(SettingsModel &model, QWidget *parent = nullptr);

    void refresh();
    // Called when the window is hidden (to save its place).
    void setOnHide(std::function<void()> onHide) { m_onHide = std::move(onHide); }

    QTabWidget *tabs() const { return m_tabs; }
    GeneralTab *general() const { return m_general; }
    PrivacyTab *privacy() const { return m_privacy; }
    AIToolsTab *aiTools() const { return m_aiTools; }
    VelvixTab *velvix() const { return m_velvix; }
    UpdatesTab *updates() const { return m_updates; }

protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    SettingsModel &m_model;
    QTabWidget *m_tabs;
    GeneralTab *m_general;
    PrivacyTab *m_privacy;
    AIToolsTab *m_aiTools;
    VelvixTab *m_velvix;
    UpdatesTab *m_updates;
    std::function<void()> m_onHide;
};
