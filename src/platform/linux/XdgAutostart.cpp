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

Result<QString> XdgAutostart::execValue(const QString &executable)
{
    // A name that was not valid UTF-8 reads back with replacement characters: the entry
    // would name another file.
    if (executable.contains(QChar::ReplacementCharacter) || !executable.isValidUtf16() ||
        QFile::decodeName(QFile::encodeName(executable)) != executable)
        return Error{u"the path of Snipwell is not valid UTF-8, which an autostart entry cannot hold"_qs};
    // Inside double quotes the Exec key takes ", `, $ and \ escaped; % is doubled anywhere.
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', u"%%"_qs);
    // The value is then read as a string key: a backslash is written twice and a line
    // break or tab as its escape; no other control character can be written at all.
    QString escaped = u"\""_qs;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case u'\\':
            escaped += u"\\\\"_qs;
            break;
        case u'\n':
            escaped += u"\\n"_qs;
            break;
        case u'\t':
            escaped += u"\\t"_qs;
            break;
        case u'\r':
            escaped += u"\\r"_qs;
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return Error{u"the path of Snipwell holds a control character, which an autostart entry cannot hold"_qs};
            escaped += c;
        }
    }
    return QString(escaped + u'"');
}

XdgAutostart::Status XdgAutostart::status() const
{
    if (!QFileInfo::exists(entryPath()))
        return Status::notRegistered;
    return QFileInfo(m_executable).isExecutable() && execValue(m_executable) ? Status::enabled : Status::notFound;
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
    const Result<QString> exec = execValue(m_executable);
    if (!exec)
        return exec.error();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Error{u"cannot create the folder " + QFileInfo(path).absolutePath()};
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly))
        return Error{entry.errorString()};
    const QString text = u"[Desktop Entry]\n"
                         u"Type=Application\n"
                         u"Name=Snipwell\n"
                         u"Comment=Clipboard history in the tray\n"
                         u"Exec=" + exec.value() + u"\n"
                         u"Icon=net.brindlecove.snipwell\n"
                         u"Terminal=false\n"
                         u"X-GNOME-Autostart-enabled=true\n";
    entry.write(text.toUtf8());
    if (!entry.commit())
        return Error{entry.errorString()};
    return {};
}
