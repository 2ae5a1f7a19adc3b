#pragma once

#include <QWidget>

#include <functional>

class AIToolsTab;
class GeneralTab;
class PrivacyTab;
class UpdatesTab;
class VelvixTab;
class QLabel;
class QTabWidget;
class SettingsModel;

// The settings window's content: its tabs, read again whenever the model says changed().
// Closing it or another window taking the focus ends a shortcut recording. Esc closes it,
// except while a shortcut is recorded (Esc gives that up) or a text field holds a change not
// yet saved (Return or leaving the field saves it).
class SettingsView : public QWidget {
    Q_OBJECT
public:
    // The window's width at the usual font size; it grows to the widest tab's need with a
    // larger font. Its height is at least minimumHeight and grows to show the General tab
    // whole at the user's font (within the screen), never shrinking, so that notes coming and
    // going do not make it jump. The user cannot resize it.
    static constexpr int preferredWidth = 580;
    static constexpr int minimumHeight = 560;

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
    // The line under the tabs that says why a change could not be saved.
    QLabel *saveErrorLine() const { return m_saveError; }

protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Sizes the window to its content as described at preferredWidth.
    void fitSize();

    SettingsModel &m_model;
    QTabWidget *m_tabs;
    GeneralTab *m_general;
    PrivacyTab *m_privacy;
    AIToolsTab *m_aiTools;
    VelvixTab *m_velvix;
    UpdatesTab *m_updates;
    QLabel *m_saveError;
    std::function<void()> m_onHide;
};
