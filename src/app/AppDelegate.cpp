#include "AppDelegate.h"

#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PrivateFiles.h"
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
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

// "History changed" signals arriving within this time of the first make one re-read.
constexpr int historySettleMs = 250;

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
    connect(&m_queue, &PasteQueue::countChanged, this, [this] {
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

    // Files of earlier versions were readable by every user of the machine.
    if (const int tightened = PrivateFiles::tighten({Store::defaultDirectory(), Paths::logDirectory(),
                                                     QFileInfo(Paths::preferencesFile()).absolutePath()}))
        Log::write(u"made " + QString::number(tightened) + u" files and folders readable by this user only");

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

    pruneQueue();
    m_clipShortcuts = std::make_unique<ClipShortcuts>(*m_store, [this](const Clip &clip) { paste(clip); });
    m_clipShortcuts->reload();
    registerHotKeys();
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
            if (!m_historyChanged.isActive())
                m_historyChanged.start();
        });
    }
    return true;
}

void AppDelegate::historyChangedElsewhere()
{
    Log::write(u"history changed by an AI tool"_qs);
    refreshMenu();
}

void AppDelegate::preferencesChanged(const QStringList &keys)
{
    Log::write(u"preferences changed outside Snipwell: " + keys.join(u", "));
    const bool shortcuts = std::any_of(keys.cbegin(), keys.cend(), [](const QString &key) {
        return key.startsWith(u"shortcut.") || key == PrefKey::quickPasteModifiers;
    });
    if (shortcuts)
        registerHotKeys();
}

void AppDelegate::toggleIsland() {}

void AppDelegate::openLibrary()
{
    m_previousApp = Foreground::previousApp(m_previousApp);
}

void AppDelegate::paste(const Clip &clip)
{
    m_monitor->write(clip);
    Paster::postPaste(clip);
}

void AppDelegate::enqueue(const QList<Clip> &clips, bool fromLibrary)
{
    m_queue.append(clips);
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
