/*
 * Helpers that control what a test shares with its whole process and with the desktop:
 * environment, umask, language, clipboard, log and X input. The guards change a global setting
 * when built and set it again when destroyed, so nested ones must end in reverse order.
 * waitUntil() is the common way to wait for something, as it keeps Qt's events moving meanwhile.
 */
#include "TestEnvironment.h"
#include "core/Log.h"
#include "core/Translations.h"

#include <QFile>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTranslator>
#include <QBuffer>
#include <QImage>
#include <QProcess>

#include <sys/stat.h>

// No value means that the variable is unset for the guard's lifetime. The earlier state is stored
// as optional, so a variable that was set but empty is told apart from one that was not set.
EnvironmentGuard::EnvironmentGuard(const char *name, const std::optional<QByteArray> &value) : m_name(name)
{
    if (qEnvironmentVariableIsSet(name))
        m_previous = qgetenv(name);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

EnvironmentGuard::~EnvironmentGuard()
{
    if (m_previous)
        qputenv(m_name, *m_previous);
    else
        qunsetenv(m_name);
}

// umask() returns the mask it replaces, so one call both sets and saves.
UmaskGuard::UmaskGuard(unsigned mask) : m_previous(::umask(mode_t(mask))) {}

UmaskGuard::~UmaskGuard()
{
    ::umask(mode_t(m_previous));
}

// Gives the permission bits together with setuid, setgid and sticky: a regular file's 0100600
// becomes 0600. A link is examined itself, not its target, and a path that cannot be read gives 0.
unsigned fileMode(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

namespace {

void removeTranslators()
{
    // findChildren() returns a list of its own, so deleting the children during the loop is fine.
    // The application object must exist.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

LanguageGuard::LanguageGuard(const QString &language)
{
    removeTranslators();
    Translations::install({language});
}

// Ends on English, whatever language was in use before the guard.
LanguageGuard::~LanguageGuard()
{
    removeTranslators();
    Translations::install({u"en"_qs});
}

// Lasts for the rest of the process, as nothing restores the old values, and child processes
// started later inherit it.
void usePrivateHome(const QString &home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + u"/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + u"/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home + u"/.local/state").toUtf8());
    qunsetenv("SNIPWELL_DATA_DIR");
}

// One fixed colour; different sizes are the way to get different images.
QByteArray testPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void copyWithXclip(const QByteArray &bytes, const QString &type)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), type});
    xclip.write(bytes);
    // xclip reads its input to the end before it offers it, so the channel has to be closed.
    xclip.closeWriteChannel();
    // xclip returns once it owns the selection.
    xclip.waitForFinished(10000);
}

QByteArray pasteWithXclip(const QString &type)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), type});
    // When this process owns the clipboard, xclip waits for its answer; a blocking wait would stop
    // the events that deliver it.
    waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 10000);
    return xclip.readAllStandardOutput();
}

QString testHome()
{
    return qEnvironmentVariable("HOME");
}

// The condition is tested before the deadline, so it runs at least once, even with a timeout of 0.
// A slow condition is not interrupted and can overrun the timeout.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Keeps the loop from using a full core when no events are pending.
        QThread::msleep(1);
    }
    return true;
}

void clearLog()
{
    Log::drain();
    QFile::remove(Log::path());
}

// Each line loses its first field up to the space: "a b c" becomes "b c". A log that cannot be
// opened gives an empty list.
QStringList logMessages()
{
    Log::drain();
    QFile file(Log::path());
    QStringList lines;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(u' ', 1);
    }
    return lines;
}

// False when xdotool cannot start, runs longer than ten seconds or exits with another code than 0.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

QByteArray xdotoolOutput(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return process.readAllStandardOutput().trimmed();
}
