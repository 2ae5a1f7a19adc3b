#pragma once

#include "SettingsActions.h"
#include "core/DesktopEntries.h"
#include "paste/GlobalShortcut.h"
#include "platform/LanguageModel.h"
#include "platform/LoginItem.h"
#include "platform/Updater.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <optional>

class PrefsWatcher;

// One row of the ignored-apps list: the app id (the row's identity), and the name and icon
// its desktop entry gives, else the id and a generic application icon.
struct AppEntry {
    static inline const QString genericIconName = QStringLiteral("application-x-executable");

    QString id;
    QString name;
    QString iconName; // a theme icon name or an absolute file path

    // The row for the id with what its desktop entry says, if it has one.
    static AppEntry of(const QString &appId, const std::optional<DesktopEntries::Entry> &entry);
    // The icon by its name, else the generic one, else the style's file icon; each name is
    // looked up once.
    QIcon icon() const;

    bool operator==(const AppEntry &) const = default;
};

// What the settings window shows besides the preferences themselves (which it reads from
// Prefs each time it is drawn): the launch-at-login status and error, the quick-paste
// refusal, which shortcut row is recording. Its commands write the preferences and then say
// changed(); so does a write by another process. Main thread only.
class SettingsModel : public QObject {
    Q_OBJECT
public:
    // loginItem may be null (no autostart: the status reads not found and changes fail);
    // watcher may be null (nothing written elsewhere is noticed). Both must outlive the model.
    // updater and languageModel may be null (no update controls, no titles).
    SettingsModel(SettingsActions actions, platform::LoginItem *loginItem, PrefsWatcher *watcher,
                  platform::Updater *updater = nullptr, platform::LanguageModel *languageModel = nullptr,
                  QObject *parent = nullptr);

    const SettingsActions &actions() const { return m_actions; }

    // The window came up: the quick-paste refusal is forgotten and the login status read again.
    void windowShown();

    platform::LoginItem::Status loginStatus() const { return m_loginStatus; }
    // The last failure to change launch at login, until the next change.
    std::optional<QString> loginError() const { return m_loginError; }
    // Why the last switch could not be saved (the box shows the saved state again); none
    // after a switch that was saved.
    std::optional<QString> saveError() const { return m_saveError; }
    void setLaunchAtLogin(bool enabled);
    static QString statusText(platform::LoginItem::Status status);

    QString quickNote() const { return m_quickNote; }
    // Stores the choice and re-registers the hot keys, or refuses it into quickNote().
    void chooseQuickPaste(QuickPasteModifiers choice);

    // The raw value of the recording shortcut row ("island", ...), none when none records.
    // Between none and a row the actions' recordingChanged follows; between two rows nothing.
    std::optional<QString> recordingRow() const { return m_recordingRow; }
    void setRecordingRow(const std::optional<QString> &row);
    // The window closed or lost the focus.
    void endRecording() { setRecordingRow(std::nullopt); }

    // Why the candidate cannot become the shortcut, or none.
    std::optional<QString> shortcutConflict(GlobalShortcut shortcut, const KeyCombo &candidate) const;
    // Stores a recorded combination (the default removes the key) and re-registers the hot keys.
    void recordShortcut(GlobalShortcut shortcut, const KeyCombo &combo);
    // Back to the default combination; the reason when the default is taken (nothing changes).
    std::optional<QString> resetShortcut(GlobalShortcut shortcut);

    // The ignored apps are Prefs::ignoredApps() (IgnoredAppsModel lists them). Removing
    // keeps every other id, listed or not.
    void removeIgnoredApps(const QStringList &appIds);
    // False (nothing changes) for an empty id.
    bool addIgnoredApp(const QString &appId);
    void restoreIgnoredDefaults();

    // A boolean preference, then the follow-up (may be empty).
    void setFlag(const QString &key, bool value, const std::function<void()> &followUp = {});
    // Asks the app (which may ask the user); the window reads the stored limit again after.
    void setRetention(int limit);

    // One of the app's commands (may be empty), then the window is read again.
    void run(const std::function<void()> &action);
    // Allows or stops allowing an AI tool client by name.
    void toggleMCPClient(const QString &name);

    // Null where there is no updater.
    platform::Updater *updater() const { return m_updater; }
    void setAutomaticUpdates(bool on);
    void checkForUpdates();
    // The diagnostic log in the user's default app for it.
    void openLog();

    // Whether the local language model answered the last time it was asked; asked again off
    // the main thread on every showing and after its address or name changed.
    bool languageModelAvailable() const { return m_languageModelAvailable; }
    void checkLanguageModel();
    // Stores the endpoint's address, or refuses one the model client would not use (an
    // address off this computer) into languageModelNote().
    void setLanguageModelAddress(const QString &address);
    void setLanguageModelName(const QString &name);
    QString languageModelNote() const { return m_languageModelNote; }

signals:
    // Preferences or the model's own values changed: the window reads everything again.
    void changed();

private:
    platform::LoginItem::Status readLoginStatus() const;

    SettingsActions m_actions;
    platform::LoginItem *m_loginItem;
    platform::Updater *m_updater;
    platform::LanguageModel *m_languageModel;
    bool m_languageModelAvailable = false;
    int m_languageModelChecks = 0; // the latest question; older answers are dropped
    QString m_languageModelNote;
    platform::LoginItem::Status m_loginStatus;
    std::optional<QString> m_loginError;
    std::optional<QString> m_saveError;
    QString m_quickNote;
    std::optional<QString> m_recordingRow;
};
