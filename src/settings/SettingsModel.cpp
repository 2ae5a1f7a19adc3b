/*
 * Carries out the settings window's commands and keeps the few values that are not preferences,
 * such as errors, refusals and the recording row. A command typically writes to Prefs or calls one
 * of the app's actions, then emits changed(), upon which the window reads everything again. State
 * must therefore be stored before the signal goes out. The language model is asked on a pool
 * thread, and its answer comes back to the main thread as a later changed(). The file also makes
 * the ignored-apps rows, with an icon cache shared by all of them.
 */
#include "SettingsModel.h"

#include "core/DesktopEntries.h"
#include "core/Log.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "core/PrefsWatcher.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>

using platform::LoginItem;

AppEntry AppEntry::of(const QString &appId, const std::optional<DesktopEntries::Entry> &entry)
{
    // Trimmed first, so that a name of nothing but spaces counts as missing and the row shows the
    // app id.
    const QString name = entry ? entry->name.trimmed() : QString();
    const QString icon = entry ? entry->icon.trimmed() : QString();
    return {appId, name.isEmpty() ? appId : name, icon.isEmpty() ? genericIconName : icon};
}

QIcon AppEntry::icon() const
{
    // A long list shares a few icons, most of all the generic one: each is decoded once.
    static QHash<QString, QIcon> looked;
    // The cache lasts as long as the program and has no lock, so icons must be asked for on one
    // thread.
    if (const auto found = looked.constFind(iconName); found != looked.cend())
        return *found;
    QIcon found = QDir::isAbsolutePath(iconName) ? QIcon(iconName) : QIcon::fromTheme(iconName);
    // Goes one call deep at most: the generic name fails this test itself.
    if (found.isNull() && iconName != genericIconName)
        found = AppEntry{{}, {}, genericIconName}.icon();
    // A desktop without an icon theme still gets a picture in the row.
    if (found.isNull() && qApp)
        found = qApp->style()->standardIcon(QStyle::SP_FileIcon);
    // Stored under the name asked for even when a fallback was found, so a name missing from the
    // theme is not searched for again.
    looked.insert(iconName, found);
    return found;
}

// The login status is read in the initialiser list, which works because m_loginItem is declared
// before m_loginStatus. The language model is not asked yet and counts as unavailable until a
// check answers.
SettingsModel::SettingsModel(SettingsActions actions, LoginItem *loginItem, PrefsWatcher *watcher,
                             platform::Updater *updater, platform::LanguageModel *languageModel, QObject *parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_loginItem(loginItem)
    , m_updater(updater)
    , m_languageModel(languageModel)
    , m_loginStatus(readLoginStatus())
{
    // Passes the signal straight on, so a write by another process refreshes the window just as a
    // command here does.
    if (watcher)
        connect(watcher, &PrefsWatcher::changed, this, &SettingsModel::changed);
}

// Emits changed() at once with the values known now; the language model's answer brings a second
// one. The login and save errors are kept.
void SettingsModel::windowShown()
{
    m_quickNote.clear();
    m_loginStatus = readLoginStatus();
    checkLanguageModel();
    emit changed();
}

LoginItem::Status SettingsModel::readLoginStatus() const
{
    return m_loginItem ? m_loginItem->status() : LoginItem::Status::notFound;
}

// These words go to the log and are not translated.
QString SettingsModel::statusText(LoginItem::Status status)
{
    switch (status) {
    case LoginItem::Status::enabled:
        return u"enabled"_qs;
    case LoginItem::Status::notRegistered:
        return u"not registered"_qs;
    case LoginItem::Status::requiresApproval:
        return u"requires approval"_qs;
    case LoginItem::Status::notFound:
        return u"not found"_qs;
    }
    return u"unknown"_qs;
}

void SettingsModel::setLaunchAtLogin(bool enabled)
{
    // Dropped before the attempt, so a success leaves no old error behind.
    m_loginError.reset();
    // A missing login item becomes an ordinary error, and both kinds of failure take the same path
    // below.
    const Result<void> result =
        m_loginItem ? m_loginItem->setEnabled(enabled) : Result<void>(Error{u"no autostart on this system"_qs});
    if (!result) {
        m_loginError = tr("Could not change it: %1").arg(result.error().text);
        Log::write(u"launch at login: "_qs + result.error().text);
    }
    // Read back instead of taken from the argument: the system may still want approval, or the
    // change may have failed.
    m_loginStatus = readLoginStatus();
    Log::write(u"launch at login: "_qs + statusText(m_loginStatus));
    emit changed();
}

void SettingsModel::chooseQuickPaste(QuickPasteModifiers choice)
{
    const QList<KeyCombo> clips = m_actions.clipCombos ? m_actions.clipCombos() : QList<KeyCombo>();
    // A refusal leaves the stored choice and the registered keys alone; only the note changes.
    if (const auto message = GlobalShortcuts::conflict(choice, clips)) {
        m_quickNote = *message;
    } else {
        m_quickNote.clear();
        // Stored before shortcutsChanged is called, since that action is not told the new choice.
        Prefs::setValue(PrefKey::quickPasteModifiers, QuickPasteModifiersText::raw(choice));
        if (m_actions.shortcutsChanged)
            m_actions.shortcutsChanged();
    }
    emit changed();
}

void SettingsModel::setRecordingRow(const std::optional<QString> &row)
{
    // The window ends recording on every hide and loss of focus; with nothing recording, that
    // stops here without a refresh.
    if (row == m_recordingRow)
        return;
    const bool wasRecording = m_recordingRow.has_value();
    m_recordingRow = row;
    // Tells the app about starts and stops. From none to "island" it hears true, from "island" to
    // another row nothing, and from a row to none false.
    if (wasRecording != row.has_value() && m_actions.recordingChanged)
        m_actions.recordingChanged(row.has_value());
    emit changed();
}

std::optional<QString> SettingsModel::shortcutConflict(GlobalShortcut shortcut, const KeyCombo &candidate) const
{
    const QList<KeyCombo> clips = m_actions.clipCombos ? m_actions.clipCombos() : QList<KeyCombo>();
    return GlobalShortcuts::conflict(shortcut, candidate, clips, Prefs::quickPasteModifiers());
}

// Does not test for conflicts; shortcutConflict() is the question to ask beforehand.
void SettingsModel::recordShortcut(GlobalShortcut shortcut, const KeyCombo &combo)
{
    const QString key = GlobalShortcuts::preferenceKey(shortcut);
    // The default is kept as the absence of a stored value, the same state resetShortcut() leaves.
    if (combo == GlobalShortcuts::defaultCombo(shortcut))
        Prefs::setShortcut(key, std::nullopt);
    else
        Prefs::setShortcut(key, combo.storage());
    if (m_actions.shortcutsChanged)
        m_actions.shortcutsChanged();
    emit changed();
}

std::optional<QString> SettingsModel::resetShortcut(GlobalShortcut shortcut)
{
    const KeyCombo fallback = GlobalShortcuts::defaultCombo(shortcut);
    // A default already in use needs no conflict test. Otherwise a conflict returns here, before
    // anything is written or signalled, and the caller has to show the message.
    if (fallback != GlobalShortcuts::current(shortcut)) {
        if (auto message = shortcutConflict(shortcut, fallback))
            return message;
    }
    Prefs::setShortcut(GlobalShortcuts::preferenceKey(shortcut), std::nullopt);
    if (m_actions.shortcutsChanged)
        m_actions.shortcutsChanged();
    emit changed();
    return std::nullopt;
}

void SettingsModel::removeIgnoredApps(const QStringList &appIds)
{
    if (appIds.isEmpty())
        return;
    // Starts from the stored ids, not from the rows on screen, so ids the list does not show
    // survive. An id that is not stored is simply passed over.
    const QStringList ids = Prefs::ignoredApps();
    QSet<QString> set(ids.cbegin(), ids.cend());
    for (const QString &id : appIds)
        set.remove(id);
    Prefs::setIgnoredApps(set);
    emit changed();
}

bool SettingsModel::addIgnoredApp(const QString &appId)
{
    // An id of only spaces is refused; " firefox " is stored as "firefox". Adding an app already
    // in the set changes nothing in it, yet still returns true.
    if (appId.trimmed().isEmpty())
        return false;
    const QStringList ids = Prefs::ignoredApps();
    QSet<QString> set(ids.cbegin(), ids.cend());
    set.insert(appId.trimmed());
    Prefs::setIgnoredApps(set);
    emit changed();
    return true;
}

void SettingsModel::restoreIgnoredDefaults()
{
    // A reset, unlike removing every row, which stores an empty set.
    Prefs::resetIgnoredApps();
    emit changed();
}

void SettingsModel::setFlag(const QString &key, bool value, const std::function<void()> &followUp)
{
    if (!Prefs::setValue(key, value)) {
        // A change kept waiting would show as made although nothing was saved: forget it, so
        // the box goes back to what the file holds, and say why.
        Defaults::shared().discard(key);
        m_saveError = tr("Could not save the change: the preferences file could not be written (is the disk full?).");
        emit changed();
        return;
    }
    // One successful save clears the message, even if it was about another key. The follow-up runs
    // once the value is saved, and not at all after a failure.
    m_saveError.reset();
    if (followUp)
        followUp();
    emit changed();
}

void SettingsModel::setRetention(int limit)
{
    // Nothing is written here; that is left to the app's action. Its answer is not needed: whether
    // the user agreed or cancelled, changed() makes the picker show the stored limit.
    if (m_actions.setRetention)
        m_actions.setRetention(limit);
    emit changed();
}

void SettingsModel::run(const std::function<void()> &action)
{
    if (action)
        action();
    emit changed();
}

void SettingsModel::toggleMCPClient(const QString &name)
{
    Prefs::toggleMCPClient(name);
    emit changed();
}

void SettingsModel::setAutomaticUpdates(bool on)
{
    if (m_updater)
        m_updater->setAutomaticallyChecks(on);
    // Sent without an updater too, so that the control returns to the real state.
    emit changed();
}

void SettingsModel::checkForUpdates()
{
    // Asked again at the moment of the click, as the updater may have become busy since the window
    // was drawn.
    if (m_updater && m_updater->canCheckForUpdates())
        m_updater->checkForUpdates();
    emit changed();
}

void SettingsModel::openLog()
{
    // Without a workspace service this does nothing. No changed() follows, because nothing the
    // window shows has changed.
    if (platform::Workspace *workspace = platform::services().workspace)
        workspace->open(QUrl::fromLocalFile(Log::path()));
}

void SettingsModel::checkLanguageModel()
{
    if (!m_languageModel)
        return;
    // Asking the endpoint waits on the network: never on the main thread.
    const int asked = ++m_languageModelChecks;
    // The settings model may be gone before the answer comes. The worker only carries this
    // pointer; it is tested on the main thread.
    QPointer<SettingsModel> self(this);
    // A plain pointer, used on the worker thread: the language model must live until the question
    // is answered, even if the settings model does not.
    platform::LanguageModel *model = m_languageModel;
    QThreadPool::globalInstance()->start([self, asked, model] {
        const bool available = model->isAvailable();
        QMetaObject::invokeMethod(qApp, [self, asked, available] {
            // If the address changes while question 1 is out, question 2 raises the counter, and
            // answer 1 is dropped whichever arrives first.
            if (!self || asked != self->m_languageModelChecks)
                return;
            self->m_languageModelAvailable = available;
            emit self->changed();
        });
    });
}

void SettingsModel::setLanguageModelAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    // A refused address is not stored, so the earlier one stays in use. With no language model
    // there is nobody to refuse, and the address is stored.
    if (const std::optional<QString> refused = m_languageModel ? m_languageModel->refusal(trimmed) : std::nullopt) {
        m_languageModelNote = tr("Snipwell did not take that address: ") + *refused;
        emit changed();
        return;
    }
    m_languageModelNote.clear();
    Prefs::setValue(PrefKey::languageModelURL, trimmed);
    // Asked after the address is stored, so the check cannot run ahead of it. Until the answer
    // arrives the window shows the previous availability.
    checkLanguageModel();
    emit changed();
}

void SettingsModel::setLanguageModelName(const QString &name)
{
    // Unlike the address, a name is not put to the model for refusal; a wrong one can show only in
    // the check that follows.
    Prefs::setValue(PrefKey::languageModelName, name.trimmed());
    checkLanguageModel();
    emit changed();
}
