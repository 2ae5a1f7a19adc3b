#include "AppDelegate.h"

#include "core/Log.h"
#include "core/Prefs.h"
#include "paste/Paster.h"
#include "platform/ChangeNotifier.h"
#include "platform/Pasteboard.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSystemTrayIcon>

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

AppDelegate::AppDelegate(QObject *parent) : QObject(parent) {}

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

    m_monitor = std::make_unique<Monitor>(*services.pasteboard, *services.workspace, *m_store);
    m_monitor->start();

    buildMenu();

    // The MCP server writes from its own process; its commits are announced on the bus.
    if (services.changeNotifier)
        services.changeNotifier->setChangedHandler([] { Log::write(u"history changed by an AI tool"_qs); });
    return true;
}

void AppDelegate::buildMenu()
{
    m_menu = std::make_unique<QMenu>();
    m_countItem = m_menu->addAction(QString());
    m_countItem->setEnabled(false);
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
}
