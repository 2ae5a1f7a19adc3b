/*
 * Wires the app together and owns its long-lived parts. launch() opens the clip store, builds the
 * objects that capture, read, summarize and paste around it, then leaves slower start-up work to a
 * queue run one step per event-loop turn. A saved clip flows from the monitor to the text reader
 * and the summarizer; a pick flows from a hot key, the queue or the Library through the paste form
 * to the clipboard and the target app. The island, Library and settings window are made on first
 * need, so a null pointer to one means it has nothing to refresh. Objects made in launch() are
 * used unguarded by many methods, so launch() must have succeeded before those run.
 */
#include "AppDelegate.h"

#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PrivateFiles.h"
#include "core/Prefs.h"
#include "paste/Foreground.h"
#include "settings/AppIcon.h"
#include "settings/HelpContent.h"
#include "paste/GlobalShortcut.h"
#include "paste/PasteForm.h"
#include "paste/Paster.h"
#include "platform/AlertSound.h"
#include "platform/ChangeNotifier.h"
#include "platform/Pasteboard.h"
#include "platform/Services.h"
#include "platform/Updater.h"
#include "platform/Workspace.h"
#include "mcp/AccessLog.h"
#include "mcp/MCPSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace {

// "History changed" signals arriving within this time of the first make one re-read.
constexpr int historySettleMs = 250;

// "Debian GNU/Linux 12 (bookworm)": PRETTY_NAME of os-release, else the kernel's name.
QString operatingSystemName()
{
    // The first file that has the line wins. A file that cannot be opened, or that lacks
    // PRETTY_NAME, hands over to the next path.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The prefix is 12 characters long, so mid(12) starts just after the equals sign.
            // PRETTY_NAME="Debian GNU/Linux 12 (bookworm)" loses its quotes and gives Debian
            // GNU/Linux 12 (bookworm).
            if (line.startsWith("PRETTY_NAME="))
                return QString::fromUtf8(line.mid(12)).remove(u'"');
        }
    }
    return QSysInfo::prettyProductName();
}

} // namespace

// Works from its two arguments alone, with no state of the delegate; launch() puts the result in
// its first log line. The tests go from the special routes to the native one, whose wording then
// depends on the kind of session. With null routes and canPaste true the answer is "can paste (X
// display with XTEST)".
QString AppDelegate::pasteRoute(const platform::DesktopRoutes *routes, bool canPaste)
{
    using Route = platform::DesktopRoutes::Route;
    // Null routes and a missing choice both end as a null pointer here, so the next step needs one
    // fallback for the two cases.
    const platform::DesktopRoutes::Choice *choice =
        routes ? routes->choice(platform::DesktopRoutes::Duty::paste) : nullptr;
    // No choice was made in an X11 session: X pastes.
    const Route route = choice ? choice->route : Route::native;
    const bool wayland = routes && routes->wayland;
    // canPaste is not looked at for this route: with no route chosen, a pick can do no more than
    // copy.
    if (route == Route::none)
        return u"cannot paste (no virtual keyboard; a pick only copies)"_qs;
    if (route == Route::xwayland)
        return canPaste ? u"can paste (XWayland with XTEST, into X11 apps only)"_qs
                        : u"cannot paste (no XWayland with XTEST)"_qs;
    // Must come after the XWayland test: that route also belongs to a Wayland session and would
    // otherwise be reported as the virtual keyboard.
    if (wayland)
        return canPaste ? u"can paste (Wayland virtual keyboard)"_qs
                        : u"cannot paste (the Wayland virtual keyboard is not available)"_qs;
    return canPaste ? u"can paste (X display with XTEST)"_qs : u"cannot paste (no X display with XTEST)"_qs;
}

// Makes connections only; the store and what depends on it wait for launch(), which can fail. The
// callback given to m_setup leads from the setup window to the help topic about sessions.
AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent), m_setup([this] {
          showWindowIcon();
          m_help.showTopic(HelpContent::sessionsTopicId);
      })
{
    // The island may not exist yet when the count changes. Nothing is lost then, because
    // createIsland() copies the current count itself.
    connect(&m_queue, &PasteQueue::countChanged, this, [this](int count) {
        if (m_island)
            m_island->model().setQueued(count);
    });
    // Tied to aboutToQuit rather than to a menu command, so the clean-up also runs when the event
    // loop is ended in another way.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

AppDelegate::~AppDelegate() = default;

// Returns false when the store cannot be opened, after telling the user; the caller is expected to
// end the app. The order matters: the store comes first because the objects below are built on it,
// and the step queue comes last because its steps use those objects.
bool AppDelegate::launch()
{
    const platform::Services &services = platform::services();
    const QString version = QStringLiteral(SNIPWELL_VERSION);
    Log::write(u"---- Snipwell " + version + u" on " + operatingSystemName() + u"; " +
               pasteRoute(services.routes, Paster::hasPermission()));

    // Files of earlier versions were readable by every user of the machine.
    if (const int tightened = PrivateFiles::tighten({Store::defaultDirectory(), Paths::logDirectory(),
                                                     QFileInfo(Paths::preferencesFile()).absolutePath()}))
        Log::write(u"made " + QString::number(tightened) + u" files and folders readable by this user only");

    Result<std::unique_ptr<Store>> store = Store::open(Store::defaultDirectory(), Prefs::retentionLimit());
    if (!store) {
        Log::write(u"could not open the stash: " + store.error().text);
        ask({.style = platform::Alerts::Style::critical,
             .message = tr("Snipwell could not open its history"),
             .informative = tr("%1\n\nSnipwell will quit.").arg(store.error().text)});
        return false;
    }
    m_store = std::move(store).value();

    // The recogniser and the language model are dereferenced without a test, unlike the selection
    // reader and clipboard manager further down, so the platform must supply both before launch()
    // runs.
    m_textReader = std::make_unique<TextReader>(*m_store, *services.textRecognizer);
    m_summarizer = std::make_unique<Summarizer>(*m_store, *services.languageModel);
    // Text found in an image arrives later than the clip, so the reader passes the clip on to the
    // summarizer once it has been read.
    m_textReader->setOnRead([this](const Clip &clip) { m_summarizer->process(clip); });

    m_monitor = std::make_unique<Monitor>(*services.pasteboard, *services.clipboardReader, *services.workspace,
                                          *m_store);
    // Set before start() so that the first captured clip already has its handler. The summarizer
    // gets a clip at once, and may get it a second time through the text reader's callback.
    m_monitor->setOnSaved([this](const Clip &clip) {
        m_textReader->read(clip);
        m_summarizer->process(clip);
    });
    m_monitor->start();
    // Selections and clipboard keeping are optional: a platform without these services leaves the
    // pointers null and the app runs without the feature.
    if (services.selectionReader)
        m_monitor->watchSelections(*services.selectionReader);
    if (services.clipboardManager) {
        m_keeper = std::make_unique<ClipboardKeeper>(*services.clipboardManager, *m_monitor, *m_store);
        m_keeper->start();
    }
    // A screenshot is handed to the text reader alone; the summarizer follows through the reader's
    // own callback.
    m_screenshots = std::make_unique<Screenshots>(*m_store, [this](const Clip &clip) { m_textReader->read(clip); });
    m_clipShortcuts = std::make_unique<ClipShortcuts>(*m_store, [this](const Clip &clip) { paste(clip); });
    m_prefsWatcher = std::make_unique<PrefsWatcher>(Defaults::shared());
    connect(m_prefsWatcher.get(), &PrefsWatcher::changed, this, &AppDelegate::preferencesChanged);

    buildMenu();

    // The MCP server writes from its own process; its commits are announced on the bus.
    // Any local program can send that signal, so a burst of them is read once.
    m_historyChanged.setSingleShot(true);
    m_historyChanged.setInterval(historySettleMs);
    connect(&m_historyChanged, &QTimer::timeout, this, &AppDelegate::historyChangedElsewhere);
    if (services.changeNotifier) {
        services.changeNotifier->setChangedHandler([this] {
            // Restarting a running timer would push the re-read back with each signal, and a
            // steady stream could hold it off without end. Signals at 0, 100 and 240 ms therefore
            // give one re-read at about 250 ms, and one at 300 ms starts a new wait.
            if (!m_historyChanged.isActive())
                m_historyChanged.start();
        });
    }

    // The clipboard is watched and the tray icon is up: the rest waits for the event loop,
    // so that a copy made while the app starts is not held up by it.
    queueTheRestOfTheLaunch();
    return true;
}

// Runs the front step and books its own next turn only after that step returns, so a step that
// waits for the user holds back the later ones and two steps do not overlap.
void AppDelegate::runPending()
{
    if (m_pending.empty())
        return;
    // The step is moved out before pop_front() destroys its place in the queue, so it runs from a
    // local copy and may even change m_pending.
    const std::function<void()> step = std::move(m_pending.front());
    m_pending.pop_front();
    step();
    // One step a turn: a copy made meanwhile waits for one step at most, not for all of them.
    if (!m_pending.empty())
        QTimer::singleShot(0, this, &AppDelegate::runPending);
}

void AppDelegate::queueTheRestOfTheLaunch()
{
    // Steps run in the order listed, one a turn. The shortcuts come first so that they work early;
    // catching up on old clips comes after. Each step relies on objects launch() has already made,
    // so a new step must not need anything built later in the list.
    m_pending = {
        [this] { registerHotKeys(); },
        [this] { m_clipShortcuts->reload(); },
        [this] { m_menu->refresh(); },
        [this] { m_screenshots->start(); },
        // Clips saved while the app was not running.
        [this] { m_textReader->catchUp(); },
        [this] {
            m_summarizer->catchUp();
            m_summarizer->logAvailability();
        },
        [this] { pruneQueue(); },
        [this] {
            // Hovering over the closed island opens it, so the island must be there to be hovered.
            if (Prefs::islandOpensOnHover())
                ensureIsland();
        },
        [this] {
            // Picks would only copy: say why and what helps.
            if (!Paster::hasPermission())
                requestPaste();
        },
    };
    // With this as the context object, Qt drops the call if the delegate is destroyed before the
    // timer fires.
    QTimer::singleShot(0, this, &AppDelegate::runPending);
}

// Called ahead of making or showing a window; the flag makes repeated calls cheap, so callers need
// not check whether the icon is already there.
void AppDelegate::showWindowIcon()
{
    // Drawn at eight sizes, so only once a window needs it: every window (the Library,
    // Settings, Help, setup, alerts) carries the application's icon.
    if (m_windowIcon)
        return;
    m_windowIcon = true;
    QApplication::setWindowIcon(AppIcon::application());
}

// For callers that need an island whatever the state. Code that merely wants to update or close
// one tests m_island instead, so that it does not create an island by accident.
Island &AppDelegate::ensureIsland()
{
    if (!m_island)
        createIsland();
    return *m_island;
}

void AppDelegate::createIsland()
{
    m_island = std::make_unique<Island>(*m_store, *m_monitor);
    // The false given to enqueue marks a clip queued from the island: no Library is hidden and no
    // other app is brought forward.
    m_island->setCallbacks({
        .enqueue = [this](const Clip &clip) { enqueue({clip}, false); },
        .clearQueue = [this] { clearQueue(); },
        .openLibrary = [this] { openLibrary(); },
        .sendToAgent = [this](const Clip &clip, const VelvixLink::Agent &agent) { sendToAgent(clip, agent); },
    });
    // Clips may have been queued from the Library before the island existed; countChanged had no
    // island to tell, so the count is brought over now.
    m_island->model().setQueued(m_queue.count());
}

// Made once and then kept: other methods hide the window instead of destroying it. The actions
// capture this directly, so the window must not outlive the delegate.
LibraryWindow &AppDelegate::libraryWindow()
{
    if (m_library)
        return *m_library;
    showWindowIcon();
    m_library = std::make_unique<LibraryWindow>(
        *m_store,
        LibraryActions{
            .paste = [this](const Clip &clip) { pasteFromLibrary(clip); },
            .copy = [this](const Clip &clip) { m_monitor->write(clip); },
            .queue = [this](const QList<Clip> &clips) { enqueue(clips, true); },
            .togglePin =
                [this](const Clip &clip) {
                    // A change of pin can return clips whose files are no longer wanted. Those
                    // files are removed in a second step, after the store call has succeeded; on
                    // failure no file is touched.
                    const Result<QList<Clip>> trimmed = m_store->setPinned(clip.id, !clip.pinned);
                    if (!trimmed)
                        Log::write(u"pin failed: " + trimmed.error().text);
                    else
                        m_store->removeFiles(trimmed.value());
                },
            .remove =
                [this](const QList<Clip> &clips) {
                    // The ids are collected so that a selection of several clips goes to the store
                    // as one call with one result.
                    QStringList ids;
                    for (const Clip &clip : clips)
                        ids << clip.id;
                    const Result<QList<Clip>> removed = m_store->remove(ids);
                    if (!removed)
                        Log::write(u"remove failed: " + removed.error().text);
                    else
                        m_store->removeFiles(removed.value());
                },
            .setShortcut =
                [this](const Clip &clip, const std::optional<KeyCombo> &combo) {
                    if (const Result<void> set = setShortcut(clip, combo); !set)
                        Log::write(u"shortcut failed: " + set.error().text);
                },
            .sendToAgent = [this](const Clip &clip, const VelvixLink::Agent &agent) { sendToAgent(clip, agent); },
            .pasteOtherForm = [this](const Clip &clip) { pasteFromLibrary(clip, true); },
            .editText = [this](const Clip &clip, const QString &text) { return editText(clip, text); },
            .addTyped = [this](const QString &text) { return addTyped(text); },
        });
    return *m_library;
}

void AppDelegate::historyChangedElsewhere()
{
    Log::write(u"history changed by an AI tool"_qs);
    reloadViews();
}

// Each group of keys is tested once over the whole list, so three changed shortcut keys still
// cause a single registerHotKeys(). Both groups may match in one call; a key in neither group is
// just logged here.
void AppDelegate::preferencesChanged(const QStringList &keys)
{
    Log::write(u"preferences changed outside Snipwell: " + keys.join(u", "));
    const auto changed = [&keys](auto matches) { return std::any_of(keys.cbegin(), keys.cend(), matches); };
    if (changed([](const QString &key) { return key.startsWith(u"shortcut.") || key == PrefKey::quickPasteModifiers; }))
        registerHotKeys();
    if (changed([](const QString &key) {
            return key == PrefKey::islandOpensOnHover || key == PrefKey::hoverWithoutNotch;
        }))
        hoverChanged();
}

// An existing island is told whichever way the setting went. When there is none, it is made only
// if hovering is now on.
void AppDelegate::hoverChanged()
{
    // An island not made yet has nothing on screen, and needs none until hovering is on.
    if (m_island || Prefs::islandOpensOnHover())
        ensureIsland().showClosedPanelIfUseful();
}

void AppDelegate::toggleIsland()
{
    ensureIsland().toggle();
}

void AppDelegate::sendToAgent(const Clip &clip, const VelvixLink::Agent &agent)
{
    // A files clip is sent as its paths, one per line: /a/x and /a/y become two lines. Other kinds
    // send their text, or an empty string when they have none.
    const QString text = clip.kind == Clip::Kind::files ? clip.filePaths().join(u'\n') : clip.text.value_or(QString());
    if (m_library)
        m_library->hide();
    // The insert runs on a pool thread and may finish after the delegate is gone. The guarded
    // pointer is carried along but tested only back on the main thread, where the delegate lives.
    QPointer<AppDelegate> self(this);
    QThreadPool::globalInstance()->start([self, text, agent] {
        // An empty optional means success; a value is the error text shown to the user.
        const std::optional<QString> error = VelvixLink::insert(text, agent.name);
        QMetaObject::invokeMethod(qApp, [self, error, agent] {
            Log::write(u"send to Velvix agent " + agent.name + u": " + error.value_or(u"ok"_qs));
            // The outcome is logged above even without a delegate; the alert needs both a living
            // delegate and an error.
            if (!self || !error)
                return;
            self->ask({.style = platform::Alerts::Style::warning,
                       .message = tr("Could not send the clip to %1").arg(agent.title),
                       .informative = *error});
        });
    });
}

void AppDelegate::openLibrary()
{
    // The Library's shortcut may come while the island holds the keyboard.
    if (m_island)
        m_island->close();
    // Asked on every opening, not only when the Library was hidden: a minimised Library, or
    // one left behind another app, is opened from that app, which becomes the target.
    m_previousApp = Foreground::previousApp(m_previousApp);
    // Shown last: once the Library is in front, the foreground app would be Snipwell itself and
    // the paste target could no longer be found.
    libraryWindow().show();
}

// Writes the clip, hides the Library, gives the focus back and posts the paste keys after a delay.
// otherForm goes to PasteForm, which settles whether plain text is used.
void AppDelegate::pasteFromLibrary(const Clip &stored, bool otherForm)
{
    const Clip clip = PasteForm::forPaste(stored, PasteForm::plainText(otherForm));
    // Written before the target is checked, so with no app to paste into the clip is still on the
    // clipboard for a paste by hand.
    m_monitor->write(clip);
    if (m_library)
        m_library->hide();
    platform::Workspace *workspace = platform::services().workspace;
    if (m_previousApp && workspace && !workspace->isTerminated(*m_previousApp)) {
        workspace->activate(*m_previousApp);
        // The app needs a moment to take the focus back before the paste keys reach it.
        QTimer::singleShot(libraryPasteDelayMs, this, [clip] { Paster::postPaste(clip); });
        return;
    }
    Log::write(u"library: copied " + clip.summary() + u" (no app to paste into)");
}

// The common way out for clip shortcuts, quick paste and the queue. Unlike pasteFromLibrary(), it
// activates no app, and it hands the clipboard write to Paster as a callback.
void AppDelegate::paste(const Clip &clip)
{
    // A shortcut's paste while the island is open: the island gives the keyboard back first.
    if (m_island)
        m_island->close();
    const Clip pasted = PasteForm::forPaste(clip, PasteForm::plainText(false));
    Paster::paste(pasted, [this, pasted] { m_monitor->write(pasted); });
}

Result<Clip> AppDelegate::editText(const Clip &clip, const QString &text)
{
    const Result<Clip> edited = m_store->editText(clip.id, text);
    Log::write(edited ? QString(u"edited " + edited.value().summary()) : QString(u"edit failed: " + edited.error().text));
    return edited;
}

Result<Clip> AppDelegate::addTyped(const QString &text)
{
    const Result<Store::Added> added = m_store->addTyped(text, QDateTime::currentDateTimeUtc());
    if (!added) {
        Log::write(u"new clip failed: " + added.error().text);
        return added.error();
    }
    // Adding a clip can displace others; the store reports them, and their files are removed once
    // the add has succeeded.
    m_store->removeFiles(added.value().removed);
    Log::write(u"typed " + added.value().clip.summary());
    return added.value().clip;
}

void AppDelegate::enqueue(const QList<Clip> &clips, bool fromLibrary)
{
    // The queue's countChanged signal carries the new count to the island, so nothing more is
    // needed here to update it.
    m_queue.append(clips);
    if (fromLibrary && m_library)
        m_library->hide();
    // From the Library the user goes back to their app and presses the queue shortcut there.
    if (fromLibrary && m_previousApp) {
        if (platform::Workspace *workspace = platform::services().workspace)
            workspace->activate(*m_previousApp);
    }
}

void AppDelegate::pasteNextInQueue()
{
    // One clip is taken per press. When the queue yields none, a beep tells the user, if the
    // platform has an alert sound.
    if (const std::optional<Clip> clip = m_queue.takeNext(*m_store)) {
        paste(*clip);
        return;
    }
    if (platform::AlertSound *sound = platform::services().alertSound)
        sound->beep();
}

void AppDelegate::clearQueue()
{
    m_queue.clear();
}

void AppDelegate::pruneQueue()
{
    m_queue.prune(*m_store);
}

// Rebuilds the whole set from the current preferences, so it can be called again after any
// shortcut change without tracking which one it was.
void AppDelegate::registerHotKeys()
{
    m_hotKeys.clear(); // released before anything new is grabbed
    m_hotKeys.push_back(std::make_unique<HotKey>(islandHotKeyId, GlobalShortcuts::current(GlobalShortcut::island),
                                                 [this] { toggleIsland(); }));
    const QList<KeyCombo> quickPaste = KeyCombo::quickPasteCombos(Prefs::quickPasteModifiers());
    // Digits count from 1 and the list from 0: digit 3 gets id quickPasteBaseId + 3 and
    // quickPaste[2]. The list must therefore hold at least five combos. The local list hides the
    // method of the same name, hence this-> in the callback.
    for (int digit = 1; digit <= 5; ++digit) {
        m_hotKeys.push_back(std::make_unique<HotKey>(quickPasteBaseId + quint32(digit), quickPaste[digit - 1],
                                                     [this, digit] { this->quickPaste(digit); }));
    }
    m_hotKeys.push_back(std::make_unique<HotKey>(queueHotKeyId, GlobalShortcuts::current(GlobalShortcut::queue),
                                                 [this] { pasteNextInQueue(); }));
    m_hotKeys.push_back(std::make_unique<HotKey>(libraryHotKeyId, GlobalShortcuts::current(GlobalShortcut::library),
                                                 [this] { openLibrary(); }));
}

void AppDelegate::quickPaste(int n)
{
    // Only the last-used time counts: pinned clips have no precedence here.
    const Result<QList<Clip>> recent = m_store->recentOwn(n);
    // The nth clip is the last of the n requested. For n = 3 a list of A, B, C pastes C; with just
    // two clips in the history nothing is pasted, rather than the wrong one.
    if (!recent || recent.value().size() < n)
        return;
    paste(recent.value().last());
}

// An empty combo clears the shortcut. The store is written first and the live shortcuts are
// reloaded only on success, so a failed write leaves the registered ones as they were.
Result<void> AppDelegate::setShortcut(const Clip &clip, const std::optional<KeyCombo> &combo)
{
    const std::optional<QString> stored = combo ? std::optional(combo->storage()) : std::nullopt;
    if (Result<void> written = m_store->setShortcut(clip.id, stored); !written)
        return written;
    m_clipShortcuts->reload();
    Log::write(u"shortcut " + (combo ? combo->display() : u"cleared"_qs) + u" for " + clip.summary());
    return {};
}

// Global shortcuts are released while the user records a new one; otherwise pressing a combination
// already in use would trigger its action instead of reaching the recorder. Ending the recording
// must call this with false, or the shortcuts stay off.
void AppDelegate::recordingChanged(bool recording)
{
    if (recording) {
        m_hotKeys.clear();
        m_clipShortcuts->clear();
        return;
    }
    registerHotKeys();
    m_clipShortcuts->reload();
}

void AppDelegate::buildMenu()
{
    // The entries are functions, so the menu can ask for the count, queue and paste state when it
    // needs them. A failed count shows as 0, and without an updater the check for updates is
    // unavailable.
    m_menu = std::make_unique<StatusMenu>(StatusMenu::Commands{
        .clipCount = [this] { return m_store->count().ok() ? m_store->count().value() : 0; },
        .queued = [this] { return m_queue.count(); },
        .canPaste = [] { return Paster::hasPermission(); },
        .canCheckForUpdates =
            [] {
                const platform::Updater *updater = platform::services().updater;
                return updater && updater->canCheckForUpdates();
            },
        .openIsland = [this] { ensureIsland().open(true); },
        .openLibrary = [this] { openLibrary(); },
        .clearQueue = [this] { clearQueue(); },
        .requestPaste = [this] { requestPaste(); },
        .clearHistory = [this] { clearHistory(); },
        .openSettings = [this] { openSettings(); },
        .checkForUpdates =
            [] {
                if (platform::Updater *updater = platform::services().updater)
                    updater->checkForUpdates();
            },
        .openHelp = [this] { openHelp(); },
        // Not quit(), which first asks every window to close and gives up when the Library
        // (which only hides) is on screen.
        .quit = [] { QCoreApplication::exit(0); },
    });
}

void AppDelegate::requestPaste()
{
    showWindowIcon();
    m_setup.show();
}

void AppDelegate::openHelp()
{
    showWindowIcon();
    m_help.show();
}

void AppDelegate::openSettings()
{
    // Without a store launch() has not got far enough: the settings model also needs the
    // preferences watcher, which is made after the store.
    if (!m_store)
        return;
    if (!m_settings) {
        showWindowIcon();
        const platform::Services &services = platform::services();
        // The model is made before the window that is built on it, and both are kept for later
        // openings.
        m_settingsModel = std::make_unique<SettingsModel>(settingsActions(), services.loginItem, m_prefsWatcher.get(),
                                                          services.updater, services.languageModel);
        m_settings = std::make_unique<SettingsWindow>(*m_settingsModel);
    }
    m_settings->show();
}

// The settings model is prompted to announce a change it cannot see itself. Before the settings
// are first opened there is no model and nothing to redraw.
void AppDelegate::routesChanged()
{
    if (m_settingsModel)
        emit m_settingsModel->changed();
}

// The questions and notices of this class pass through here, so the application icon is set before
// an alert appears. The answer is returned directly, which lets callers act on it in the next
// line.
platform::Alerts::Answer AppDelegate::ask(const platform::Alerts::Question &question)
{
    showWindowIcon();
    platform::Alerts *alerts = platform::services().alerts;
    return alerts ? alerts->ask(question) : platform::Alerts::Answer{};
}

void AppDelegate::clearHistory()
{
    // Buttons count from 0: Clear History is 0 and Cancel is 1, so defaultButton = 1 makes Cancel
    // the default for a step that cannot be undone.
    const platform::Alerts::Answer answer = ask({
        .style = platform::Alerts::Style::warning,
        .message = tr("Clear your Snipwell history?"),
        .informative = tr("Every clip is removed. This can't be undone."),
        .buttons = {tr("Clear History"), tr("Cancel")},
        .checkBox = tr("Keep pinned clips"),
        .defaultButton = 1,
    });
    if (answer.button != 0)
        return;
    const bool keepPinned = answer.checked;
    // clear() takes the opposite sense of the check box: true removes pinned clips too. A ticked
    // "Keep pinned clips" therefore becomes clear(false).
    if (const Result<QList<Clip>> removed = m_store->clear(!keepPinned); removed) {
        m_store->removeFiles(removed.value());
        Log::write(u"history cleared by hand (" + (keepPinned ? u"pinned clips kept"_qs : u"pinned clips too"_qs) +
                   u")");
    } else {
        Log::write(u"clear failed: " + removed.error().text);
    }
    // Removed clips may still have a shortcut, a place in the queue or a row on screen, so all
    // three are brought in line with the store.
    m_clipShortcuts->reload();
    pruneQueue();
    reloadViews();
}

// Returns false when the user cancels, which happens before the preference or the history is
// touched, so the caller can put its old choice back. No question is asked when no clip would go.
bool AppDelegate::setRetention(int limit)
{
    // A limit below one keeps one clip: the question counts what really goes.
    const int applied = limit == Store::noLimit ? limit : std::max(1, limit);
    const Result<int> excess = m_store->excess(applied);
    const int removing = excess ? excess.value() : 0;
    if (removing > 0) {
        const QLocale locale;
        const platform::Alerts::Answer answer = ask({
            .style = platform::Alerts::Style::warning,
            .message = tr("Keep only the last %Ln clip(s)?", nullptr, limit),
            .informative = tr("%Ln older clip(s) are removed now. Pinned clips stay. This can't be undone.", nullptr,
                              removing),
            .buttons = {tr("Remove %1").arg(locale.toString(removing)), tr("Cancel")},
        });
        if (answer.button != 0)
            return false;
    }
    Prefs::setValue(PrefKey::retentionLimit, limit);
    if (const Result<QList<Clip>> trimmed = m_store->setMaxClips(applied); trimmed) {
        m_store->removeFiles(trimmed.value());
        Log::write(limit == Store::noLimit ? u"keeping every clip"_qs
                                           : u"keeping the last " + QString::number(limit) + u" clips");
    } else {
        Log::write(u"retention failed: " + trimmed.error().text);
    }
    // A trimmed clip may have owned a shortcut, so the registered ones are read again.
    m_clipShortcuts->reload();
    reloadViews();
    return true;
}

void AppDelegate::report(const QString &target, bool ok, const QString &message)
{
    Log::write(u"mcp setup " + target + u": " + (ok ? u"added"_qs : u"failed"_qs));
    ask({.style = ok ? platform::Alerts::Style::information : platform::Alerts::Style::warning,
         .message = ok ? tr("Added to %1").arg(target) : tr("Could not add Snipwell to %1").arg(target),
         .informative = message});
}

void AppDelegate::openMCPLog()
{
    const QString path = AccessLog::defaultPath();
    // The log may not exist before the first access, and there would be nothing to open. Its
    // folder is made first because opening a QFile does not create folders; Append keeps content
    // another process may have written in the meantime.
    if (!QFile::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile(path).open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (platform::Workspace *workspace = platform::services().workspace)
        workspace->open(QUrl::fromLocalFile(path));
}

void AppDelegate::applicationWillTerminate()
{
    // Also reached when launch() failed and no store was opened.
    if (!m_store || !Prefs::clearOnQuit())
        return;
    const Result<QList<Clip>> removed = m_store->clear(false);
    if (!removed)
        return;
    m_store->removeFiles(removed.value());
    Log::write(u"history cleared on quit (pinned clips kept)"_qs);
}

SettingsActions AppDelegate::settingsActions()
{
    // The settings may call back after the delegate has gone, so the actions hold a guarded
    // pointer instead of this.
    QPointer<AppDelegate> self(this);
    // Turns a member function into a callback that does nothing once the delegate is destroyed. It
    // returns nothing, so actions with a result, such as setRetention, need a lambda of their own
    // with a fallback value.
    auto guarded = [self](auto member) {
        return [self, member](auto &&...args) {
            if (self)
                (self->*member)(std::forward<decltype(args)>(args)...);
        };
    };
    return {
        .shortcutsChanged = guarded(&AppDelegate::registerHotKeys),
        .recordingChanged = guarded(&AppDelegate::recordingChanged),
        .clipCombos = [self] { return self ? self->m_clipShortcuts->combos() : QList<KeyCombo>(); },
        .hoverChanged = guarded(&AppDelegate::hoverChanged),
        .screenshotsChanged = [self] { if (self) self->m_screenshots->start(); },
        .appleIntelligenceChanged =
            [self] {
                // Catching up makes sense when the feature was switched on; switching it off
                // starts no work.
                if (self && Prefs::appleIntelligence())
                    self->m_summarizer->catchUp();
            },
        .setRetention = [self](int limit) { return self && self->setRetention(limit); },
        .clearHistory = guarded(&AppDelegate::clearHistory),
        .openMCPLog = guarded(&AppDelegate::openMCPLog),
        .addToClaudeCode =
            [self](std::function<void()> done) {
                // Claude Code's command can take up to two minutes: capture and the windows go on.
                QThreadPool::globalInstance()->start([self, done = std::move(done)] {
                    const MCPSetup::Outcome outcome = MCPSetup::addToClaudeCode();
                    // The result goes back to the main thread, where windows may be used. done()
                    // comes before report(), so the caller does not wait for the alert to be
                    // answered.
                    QMetaObject::invokeMethod(qApp, [self, done, outcome] {
                        done();
                        if (self)
                            self->report(u"Claude Code"_qs, outcome.ok, outcome.message);
                    });
                });
            },
        .addToClaudeDesktop =
            [self] {
                const MCPSetup::Outcome outcome = MCPSetup::addToClaudeDesktop();
                if (self)
                    self->report(u"Claude Desktop"_qs, outcome.ok, outcome.message);
            },
        .requestPaste = guarded(&AppDelegate::requestPaste),
    };
}

// Refreshes the views that exist and creates none, so a change in the background does not bring up
// a window.
void AppDelegate::reloadViews()
{
    if (m_island)
        m_island->model().reload();
    if (m_library)
        m_library->model().reload();
}
