#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Sets an environment variable for the scope of the guard and restores it after.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char *name, const std::optional<QByteArray> &value);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_previous;
};

// Sets the process's umask for the scope of the guard (022 is a desktop session's usual
// one) and restores it after.
class UmaskGuard {
public:
    explicit UmaskGuard(unsigned mask);
    ~UmaskGuard();
    UmaskGuard(const UmaskGuard &) = delete;
    UmaskGuard &operator=(const UmaskGuard &) = delete;

private:
    unsigned m_previous;
};

// Shows the app's texts in the language for the scope of the guard ("de"), then English again
// (with its plural forms, as the test mains set it up).
class LanguageGuard {
public:
    explicit LanguageGuard(const QString &language);
    ~LanguageGuard();
    LanguageGuard(const LanguageGuard &) = delete;
    LanguageGuard &operator=(const LanguageGuard &) = delete;
};

// The permission bits of a path (not following a link); 0 when it does not exist.
unsigned fileMode(const QString &path);

// Points HOME and the XDG folders into the given folder, so nothing a test does touches the
// user's preferences, log or clip history (the test mains call it first).
void usePrivateHome(const QString &home);

// The private home folder the test main set up for this test binary.
QString testHome();

// A small PNG of one colour.
QByteArray testPng(int width, int height);

// Another program copies: xclip takes the CLIPBOARD selection with the bytes as the type and
// keeps serving it from the background.
void copyWithXclip(const QByteArray &bytes, const QString &type = QStringLiteral("UTF8_STRING"));

// Another program pastes: what xclip reads from the CLIPBOARD selection as the type. Runs
// the event loop meanwhile, so a clipboard this process owns is served.
QByteArray pasteWithXclip(const QString &type = QStringLiteral("UTF8_STRING"));

// Runs xdotool with the arguments (a user at the keyboard and mouse of $DISPLAY); true when
// it succeeded.
bool xdotool(const QStringList &arguments);
// What xdotool printed, trimmed (window ids, names).
QByteArray xdotoolOutput(const QStringList &arguments);

// Runs the Qt event loop until the condition holds or timeoutMs passes. Returns the condition.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Empties the app's log (after writing out what is queued), so a test sees only its own lines.
void clearLog();

// The log's lines since clearLog(), without their time stamps.
QStringList logMessages();
