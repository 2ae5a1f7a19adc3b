#pragma once

#include <QObject>

#include <memory>

class SettingsModel;
class SettingsView;

// The settings window: made on the first show and kept when closed; its place is remembered.
// Main thread only.
class SettingsWindow : public QObject {
    Q_OBJECT
public:
    static inline const QString frameName = QStringLiteral("SnipwellSettings");

    // The model must outlive the window.
    explicit SettingsWindow(SettingsModel &model, QObject *parent = nullptr);
    ~SettingsWindow() override;

    // Shows the window (or brings it back), the quick-paste refusal forgotten and the
    // launch-at-login status read again.
    void show();

    SettingsModel &model() const { return m_model; }
    // Null before the first show.
    SettingsView *window() const { return m_view.get(); }

private:
    SettingsModel &m_model;
    std::unique_ptr<SettingsView> m_view;
};
