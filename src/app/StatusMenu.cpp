/*
 * Builds the tray menu once, with blank text on the lines that depend on the app's state, and
 * fills those in later. Each opening runs refresh(), which asks the Commands callbacks for the
 * current state, has titles() turn it into text and flags, and copies these onto the kept actions.
 * A chosen entry calls its callback directly. The menu is built even where the desktop has no
 * tray; only the icon is left out then.
 */
#include "StatusMenu.h"

#include "core/Log.h"
#include "paste/GlobalShortcut.h"
#include "settings/AppIcon.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

StatusMenu::Titles StatusMenu::titles(int clipCount, int queued, bool canPaste)
{
    Titles titles;
    titles.count = tr("%n clip(s) stashed", nullptr, clipCount);
    titles.island = tr("Open Snipwell (%1)").arg(GlobalShortcuts::current(GlobalShortcut::island).plainName());
    titles.library = tr("Open Library (%1)").arg(GlobalShortcuts::current(GlobalShortcut::library).plainName());
    titles.queueVisible = queued > 0;
    // tr() puts the number in for %n and leaves %1 for arg(): with 3 queued, "3 left" is in place
    // before the shortcut's name. At 0 the text is still made, but queueVisible hides the line.
    titles.queue = tr("Clear Paste Queue (%n left, %1 pastes the next)", nullptr, queued)
                       .arg(GlobalShortcuts::current(GlobalShortcut::queue).plainName());
    titles.permissionVisible = !canPaste;
    return titles;
}

StatusMenu::StatusMenu(Commands commands, QObject *parent)
    : QObject(parent), m_commands(std::move(commands)), m_menu(std::make_unique<QMenu>())
{
    // Copies the command into the action's slot, so the slot does not refer back to m_commands.
    // Each command must be set: calling an empty std::function throws.
    auto call = [](const std::function<void()> &command) { return [command] { command(); }; };
    m_count = m_menu->addAction(QString());
    m_count->setEnabled(false);
    m_menu->addSeparator();
    m_island = m_menu->addAction(QString(), this, call(m_commands.openIsland));
    m_library = m_menu->addAction(QString(), this, call(m_commands.openLibrary));
    m_queue = m_menu->addAction(QString(), this, call(m_commands.clearQueue));
    m_permission = m_menu->addAction(tr("Allow Pasting..."), this, call(m_commands.requestPaste));
    m_menu->addSeparator();
    m_menu->addAction(tr("Clear History..."), this, call(m_commands.clearHistory));
    m_menu->addSeparator();
    m_menu->addAction(tr("Settings..."), QKeySequence(u"Ctrl+,"_qs), this, call(m_commands.openSettings));
    m_updates = m_menu->addAction(tr("Check for Updates..."), this, call(m_commands.checkForUpdates));
    m_menu->addAction(tr("Snipwell Help"), this, call(m_commands.openHelp));
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit Snipwell"), QKeySequence(u"Ctrl+Q"_qs), this, call(m_commands.quit));
    // The titles count the history: refresh() is left to the owner, once the app is up.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusMenu::refresh);

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        Log::write(u"tray: none on this desktop; Snipwell is reached from its launcher entry"_qs);
        return;
    }
    m_tray = new QSystemTrayIcon(this);
    followPalette(m_tray);
    m_tray->setToolTip(u"Snipwell"_qs);
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_commands.openIsland();
    });
    m_tray->show();
}

void StatusMenu::followPalette(QSystemTrayIcon *tray)
{
    // The application hears of a new palette, whichever way the desktop changed it.
    class Follower : public QObject {
    public:
        // A filter on qApp sees the events of other objects too, hence the check of watched below.
        // As the tray's child, the follower goes when the icon does.
        explicit Follower(QSystemTrayIcon *tray) : QObject(tray), m_tray(tray) { qApp->installEventFilter(this); }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
                m_tray->setIcon(AppIcon::tray(QApplication::palette()));
            return false;
        }

    private:
        QSystemTrayIcon *m_tray;
    };
    // The first icon is set here, as the follower acts only on later changes.
    tray->setIcon(AppIcon::tray(QApplication::palette()));
    new Follower(tray);
}

// Defined here because deleting m_menu needs the complete QMenu, which the header only declares.
StatusMenu::~StatusMenu() = default;

void StatusMenu::refresh()
{
    const Titles now = titles(m_commands.clipCount(), m_commands.queued(), m_commands.canPaste());
    m_count->setText(now.count);
    m_island->setText(now.island);
    m_library->setText(now.library);
    m_queue->setText(now.queue);
    m_queue->setVisible(now.queueVisible);
    m_permission->setVisible(now.permissionVisible);
    m_updates->setEnabled(m_commands.canCheckForUpdates());
}
