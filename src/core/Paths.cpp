#include "Paths.h"

#include <QDir>

namespace {

// An XDG base directory: the variable when it holds an absolute path, else the fallback
// under home. Relative values are invalid by the XDG rules and ignored.
QString xdgDirectory(const char *variable, const QString &fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(Paths::home() + u'/' + fallbackUnderHome);
}

} // namespace

namespace Paths {

QString home()
{
    return QDir::homePath();
}

QString expandTilde(const QString &path)
{
    if (path == u"~")
        return home();
    if (path.startsWith(u"~/"))
        return home() + path.mid(1);
    return path;
}

QString dataDirectory()
{
    const QString overridden = qEnvironmentVariable("SNIPWELL_DATA_DIR");
    if (!overridden.isEmpty())
        return expandTilde(overridden);
    return dataHome() + u"/Snipwell";
}

QString logDirectory()
{
    return xdgDirectory("XDG_STATE_HOME", QStringLiteral(".local/state")) + u"/Snipwell";
}

QString preferencesFile()
{
    return configHome() + u"/Snipwell/Snipwell.json";
}

QString configHome()
{
    return xdgDirectory("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString dataHome()
{
    return xdgDirectory("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

} // namespace Paths
