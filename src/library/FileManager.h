#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

// Shows a file selected in the desktop's file manager. Asks the bus's file manager service
// (org.freedesktop.FileManager1.ShowItems) without waiting for it on the main thread; when
// no file manager answers there, or the bus is not connected, calls openFolder (which opens
// the file's folder) instead. Main thread only.
namespace FileManager {

void showItem(const QDBusConnection &bus, const QString &path, std::function<void()> openFolder);

} // namespace FileManager
