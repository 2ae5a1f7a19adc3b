#include "AppDelegate.h"

#include "core/Log.h"
#include "core/Prefs.h"
#include "paste/Foreground.h"
#include "paste/GlobalShortcut.h"
#include "paste/Paster.h"
#include "platform/AlertSound.h"
#include "platform/ChangeNotifier.h"
#include "platform/Pasteboard.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>

namespace {

// "Debian GNU/Linux 12 (bookworm)": PRETTY_NAME of os-release, else the kernel's name.
QString operatingSystemName()
{
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("PRETTY_NAME="))
                return QString::fromUtf8(line.mid(12)).remove(u'"');
        }
    }
    return QSysInfo::prettyProductName();
}

// A clipboard drawn in the theme's text colour: the tray icon.
QIcon trayIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QApplication::palette().color(QPalette::WindowText), 5));
    painter.drawRoundedRect(QRectF(12, 10, 40, 48), 6, 6);
    painter.fillRect(QRectF(24, 5, 16, 10), QApplication::palette().color(QPalette::WindowText));
    painter.drawLine(QLineF(22, 30, 42, 30));
    painter.drawLine(QLineF(22, 42, 36, 42));
    return QIcon(pixmap);
}

} // namespace

AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    connect(&m_queue, &PasteQueue::countChanged, this, [this](int count) {
        if (m_island)
            m_island->model().setQueued(count);
        if (m_menu)
            refreshMenu();
    });
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::launch()
{
    const platform::Services &services = platform::services();
    const QString version = QStringLiteral(SNIPWELL_VERSION);
    Log::write(u"---- Snipwell " + version + u" on " + operatingSystemName() + u"; pasteboard access n/a" +
               u"; paste permission " + (Paster::hasPermission() ? u"true"_qs : u"false"_qs));

    Result<std::unique_ptr<Store>> store = Store::open(Store::defaultDirectory(), Prefs::retentionLimit());
    if (!store) {
        Log::write(u"could not open the stash: " + store.error().text);
        QMessageBox alert(QMessageBox::Critical, u"Snipwell could not open its history"_qs,
                          u"Snipwell could not open its history"_qs);
        alert.setInformativeText(store.error().text + u"\n\nSnipwell will quit.");
        alert.exec();
        return false;
    }
    m_store = std::move(store).value();

    m_textReader = std::make_unique<TextReader>(*m_store, *services.textRecognizer);
    m_summarizer = std::make_unique<Summarizer>(*m_store, *services.languageModel);
    m_textReader->setOnRead([this](const Clip &clip) { m_summarizer->process(clip); });

    m_monitor = std::make_unique<Monitor>(*services.pasteboard, *services.workspace, *m_store);
    m_monitor->setOnSaved([this](const Clip &clip) {
        m_textReader->read(clip);
        m_summarizer->process(clip);
    });
    m_monitor->start();

    m_screenshots = std::make_unique<Screenshots>(*m_store, [this](const Clip &clip) { m_textReader->read(clip); });
    m_screenshots->start();

    // Clips saved while the app was not running.
    m_textReader->catchUp();
    m_summarizer->catchUp();
    m_summarizer->logAvailability();

    createIsland();
    pruneQueue();
    createLibrary();
    m_clipShortcuts = std::make_unique<ClipShortcuts>(*m_store, [this](const Clip &clip) { paste(clip); });
    m_clipShortcuts->reload();
    registerHotKeys();

    buildMenu();

    // The MCP server writes from its own process; its commits are announced on the bus.
    if (services.changeNotifier)
        services.changeNotifier->setChangedHandler([this] { historyChanged(); });
    return true;
}

void AppDelegate::createIsland()
{
    m_island = std::make_unique<Island>(*m_store, *m_monitor);
    m_island->setCallbacks({
        .enqueue = [this](const Clip &clip) { enqueue({clip}, false); },
        .clearQueue = [this] { clearQueue(); },
        .openLibrary = [this] { openLibrary(); },
        .sendToAgent = [this](const Clip &clip, const VelvixLink::Agent &agent) { sendToAgent(clip, agent); },
    });
    m_island->model().setQueued(m_queue.count());
}

void AppDelegate::createLibrary()
{
    m_library = std::make_unique<LibraryWindow>(
        *m_store,
        LibraryActions{
            .paste = [this](const Clip &clip) { pasteFromLibrary(clip); },
            .copy = [this](const Clip &clip) { m_monitor->write(clip); },
            .queue = [this](const QList<Clip> &clips) { enqueue(clips, true); },
            .togglePin =
                [this](const Clip &clip) {
                    const Result<QList<Clip>> trimmed = m_store->setPinned(clip.id, !clip.pinned);
                    if (!trimmed)
                        Log::write(u"pin failed: " + trimmed.error().text);
                    else
                        m_store->removeFiles(trimmed.value());
                },
            .remove =
                [this](const QList<Clip> &clips) {
                    for (const Clip &clip : clips) {
                        const Result<QList<Clip>> removed = m_store->remove(clip.id);
                        if (!removed) {
                            Log::write(u"remove failed: " + removed.error().text);
                            return;
                        }
                        m_store->removeFiles(removed.value());
                    }
                },
            .setShortcut =
                [this](const Clip &clip, const std::optional<KeyCombo> &combo) {
                    if (const Result<void> set = setShortcut(clip, combo); !set)
                        Log::write(u"shortcut failed: " + set.error().text);
                },
            .sendToAgent = [this](const Clip &clip, const VelvixLink::Agent &agent) { sendToAgent(clip, agent); },
        });
}

void AppDelegate::historyChanged()
{
    Log::write(u"history changed by an AI tool"_qs);
    if (const Result<QList<Clip>> recent = m_store->recent(IslandModel::rowCount); recent)
        m_island->model().setRecent(recent.value());
    m_island->model().refresh();
    m_library->model().observe();
}

void AppDelegate::toggleIsland()
{
    m_island->toggle();
}

void AppDelegate::sendToAgent(const Clip &clip, const VelvixLink::Agent &agent)
{
    const QString text = clip.kind == Clip::Kind::files ? clip.filePaths().join(u'\n') : clip.text.value_or(QString());
    m_library->hide();
    QPointer<AppDelegate> self(this);
    QThreadPool::globalInstance()->start([self, text, agent] {
        const std::optional<QString> error = VelvixLink::insert(text, agent.name);
        QMetaObject::invokeMethod(qApp, [self, error, agent] {
            Log::write(u"send to Velvix agent " + agent.name + u": " + error.value_or(u"ok"_qs));
            if (!self || !error)
                return;
            QMessageBox alert(QMessageBox::Warning, u"Snipwell"_qs, u"Could not send the clip to " + agent.title);
            alert.setInformativeText(*error);
            Foreground::show(&alert);
            alert.exec();
        });
    });
}

void AppDelegate::openLibrary()
{
    if (!m_library->isVisible())
        m_previousApp = Foreground::previousApp(m_previousApp);
    m_library->show();
}

void AppDelegate::pasteFromLibrary(const Clip &clip)
{
    m_monitor->write(clip);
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

void AppDelegate::paste(const Clip &clip)
{
    m_monitor->write(clip);
    Paster::postPaste(clip);
}

void AppDelegate::enqueue(const QList<Clip> &clips, bool fromLibrary)
{
    m_queue.append(clips);
    if (fromLibrary)
        m_library->hide();
    // From the Library the user goes back to their app and presses the queue shortcut there.
    if (fromLibrary && m_previousApp) {
        if (platform::Workspace *workspace = platform::services().workspace)
            workspace->activate(*m_previousApp);
    }
}

void AppDelegate::pasteNextInQueue()
{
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

void AppDelegate::registerHotKeys()
{
    m_hotKeys.clear(); // released before anything new is grabbed
    m_hotKeys.push_back(std::make_unique<HotKey>(islandHotKeyId, GlobalShortcuts::current(GlobalShortcut::island),
                                                 [this] { toggleIsland(); }));
    const QList<KeyCombo> quickPaste = KeyCombo::quickPasteCombos(Prefs::quickPasteModifiers());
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
    if (!recent || recent.value().size() < n)
        return;
    paste(recent.value().last());
}

Result<void> AppDelegate::setShortcut(const Clip &clip, const std::optional<KeyCombo> &combo)
{
    const std::optional<QString> stored = combo ? std::optional(combo->storage()) : std::nullopt;
    if (Result<void> written = m_store->setShortcut(clip.id, stored); !written)
        return written;
    m_clipShortcuts->reload();
    Log::write(u"shortcut " + (combo ? combo->display() : u"cleared"_qs) + u" for " + clip.summary());
    return {};
}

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
    m_menu = std::make_unique<QMenu>();
    m_countItem = m_menu->addAction(QString());
    m_countItem->setEnabled(false);
    m_queueItem = m_menu->addAction(QString(), this, &AppDelegate::clearQueue);
    m_menu->addSeparator();
    m_menu->addAction(u"Quit Snipwell"_qs, QKeySequence(u"Ctrl+Q"_qs), qApp, &QApplication::quit);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &AppDelegate::refreshMenu);
    refreshMenu();

    m_status = new QSystemTrayIcon(trayIcon(), this);
    m_status->setToolTip(u"Snipwell"_qs);
    m_status->setContextMenu(m_menu.get());
    m_status->show();
}

void AppDelegate::refreshMenu()
{
    const Result<int> count = m_store->count();
    m_countItem->setText(count ? QString::number(count.value()) + u" clips stashed" : u"History unavailable"_qs);
    m_queueItem->setVisible(m_queue.count() > 0);
    m_queueItem->setText(u"Clear Paste Queue (" + QString::number(m_queue.count()) + u" left, " +
                         GlobalShortcuts::current(GlobalShortcut::queue).plainName() + u" pastes the next)");
}
