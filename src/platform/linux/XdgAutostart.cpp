#include "XdgAutostart.h"

#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

XdgAutostart::XdgAutostart(QString executable) : m_executable(std::move(executable)) {}

QString XdgAutostart::entryPath()
{
    return Paths::configHome() + u"/autostart/net.brindlecove.snipwell.desktop";
}

QString XdgAutostart::execValue(const QString &executable)
{
    // Inside double quotes the Exec key takes ", `, $ and \ escaped; % is doubled anywhere.
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', u"%%"_qs);
    // The value is then read as a string key, where a backslash is written twice.
    quoted.replace(u'\\', u"\\\\"_qs);
    return u'"' + quoted + u'"';
}

XdgAutostart::Status XdgAutostart::status() const
{
    if (!QFileInfo::exists(entryPath()))
        return Status::notRegistered;
    return QFileInfo(m_executable).isExecutable() ? Status::enabled : Status::notFound;
}

Result<void> XdgAutostart::setEnabled(bool enabled)
{
    const QString path = entryPath();
    if (!enabled) {
        QFile entry(path);
        if (entry.exists() && !entry.remove())
            return Error{entry.errorString()};
        return {};
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Error{u"cannot create the folder " + QFileInfo(path).absolutePath()};
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly))
        return Error{entry.errorString()};
    const QString text = u"[Desktop Entry]\n"
                         u"Type=Application\n"
                         u"Name=Snipwell\n"
                         u"Comment=Clipboard history in the tray\n"
                         u"Exec=" + execValue(m_executable) + u"\n"
                         u"Icon=net.brindlecove.snipwell\n"
                         u"Terminal=false\n"
                         u"X-GNOME-Autostart-enabled=true\n";
    entry.write(text.toUtf8());
    if (!entry.commit())
        return Error{entry.errorString()};
    return {};
}
