/*
 * Asks the desktop's file manager over D-Bus to show one file, and runs the caller's fallback when
 * the bus is down, the call fails or no answer comes within ten seconds.
 */
#include "FileManager.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

namespace {

// A file manager that is started by the call may take a moment to answer.
constexpr int answerTimeoutMs = 10000;

} // namespace

namespace FileManager {

void showItem(const QDBusConnection &bus, const QString &path, std::function<void()> openFolder)
{
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_qs, u"/org/freedesktop/FileManager1"_qs,
                                                       u"org.freedesktop.FileManager1"_qs, u"ShowItems"_qs);
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // The watcher has no parent, so it deletes itself once the call has finished, whether or not
    // it succeeded.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, answerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openFolder = std::move(openFolder)](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<> reply = *finished;
                         if (reply.isError()) {
                             Log::write(u"show in file manager: " + reply.error().message() + u"; opening the folder");
                             openFolder();
                         }
                         finished->deleteLater();
                     });
}

} // namespace FileManager
