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
    titles.count = clipCount == 1 ? u"1 clip stashed"_qs : QString::number(clipCount) + u" clips stashed";
    titles.island = u"Open Snipwell (" + GlobalShortcuts::current(GlobalShortcut::island).plainName() + u")";
    titles.library = u"Open Library (" + GlobalShortcuts::current(GlobalShortcut::library).plainName() + u")";
    titles.queueVisible = queued > 0;
    titles.queue = u"Clear Paste Queue (" + QString::number(queued) + u" left, " +
                   GlobalShortcuts::current(GlobalShortcut::queue).plainName() + u" pastes the next)";
    titles.permissionVisible = !canPaste;
    return titles;
}

StatusMenu::StatusMenu(Commands commands, QObject *parent)
    : QObject(parent), m_commands(std::move(commands)), m_menu(std::make_unique<QMenu>())
{
    auto call = [](const std::function<void()> &command) { return [command] { command(); }; };
    m_count = m_menu->addAction(QString());
    m_count->setEnabled(false);
    m_menu->addSeparator();
    m_island = m_menu->addAction(QString(), this, call(m_commands.openIsland));
    m_library = m_menu->addAction(QString(), this, call(m_commands.openLibrary));
    m_queue = m_menu->addAction(QString(), this, call(m_commands.clearQueue));
    m_permission = m_menu->addAction(u"Allow Pasting..."_qs, this, call(m_commands.requestPaste));
    m_menu->addSeparator();
    m_menu->addAction(u"Clear History..."_qs, this, call(m_commands.clearHistory));
    m_menu->addSeparator();
    m_menu->addAction(u"Settings..."_qs, QKeySequence(u"Ctrl+,"_qs), this, call(m_commands.openSettings));
    m_updates = m_menu->addAction(u"Check for Updates..."_qs, this, call(m_commands.checkForUpdates));
    m_menu->addAction(u"Snipwell Help"_qs, this, call(m_commands.openHelp));
    m_menu->addSeparator();
    m_menu->addAction(u"Quit Snipwell"_qs, QKeySequence(u"Ctrl+Q"_qs), this, call(m_commands.quit));
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusMenu::refresh);
    refresh();

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        Log::write(u"tray: none on this desktop; Snipwell is reached from its launcher entry"_qs);
        return;
    }
    m_tray = new QSystemTrayIcon(AppIcon::tray(QApplication::palette()), this);
    m_tray->setToolTip(u"Snipwell"_qs);
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_commands.openIsland();
    });
    m_tray->show();
    qApp->installEventFilter(this);
}

bool StatusMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && m_tray)
        m_tray->setIcon(AppIcon::tray(QApplication::palette()));
    return QObject::eventFilter(watched, event);
}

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
