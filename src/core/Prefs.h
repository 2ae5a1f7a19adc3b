#pragma once

#include "QuickPasteModifiers.h"

#include <QSet>
#include <QStringList>
#include <QVariant>

#include <optional>

// The preference keys, spelled once.
namespace PrefKey {
inline const QString retentionLimit = QStringLiteral("retentionLimit");
inline const QString saveScreenshots = QStringLiteral("saveScreenshots");
inline const QString appleIntelligence = QStringLiteral("appleIntelligence");
inline const QString islandOpensOnHover = QStringLiteral("islandOpensOnHover");
inline const QString hoverTakesKeyboard = QStringLiteral("hoverTakesKeyboard");
inline const QString hoverWithoutNotch = QStringLiteral("hoverWithoutNotch");
inline const QString velvixEnabled = QStringLiteral("velvixEnabled");
inline const QString clearOnQuit = QStringLiteral("clearOnQuit");
inline const QString ignoredApps = QStringLiteral("ignoredApps");
inline const QString quickPasteModifiers = QStringLiteral("quickPasteModifiers");
inline const QString shortcutIsland = QStringLiteral("shortcut.island");
inline const QString shortcutLibrary = QStringLiteral("shortcut.library");
inline const QString shortcutQueue = QStringLiteral("shortcut.queue");
inline const QString pasteQueue = QStringLiteral("pasteQueue");
inline const QString mcpEnabled = QStringLiteral("mcpEnabled");
inline const QString mcpClipboardWrite = QStringLiteral("mcpClipboardWrite");
inline const QString mcpAllowedClients = QStringLiteral("mcpAllowedClients");
inline const QString mcpClients = QStringLiteral("mcpClients");
// Linux only: the local language model and the screenshot folder.
inline const QString languageModelURL = QStringLiteral("languageModelURL");
inline const QString languageModelName = QStringLiteral("languageModelName");
inline const QString screenshotFolder = QStringLiteral("screenshotFolder");
// The paste key chosen per app id: {"<app id>": "ctrl+shift+v"}.
inline const QString pasteKeys = QStringLiteral("pasteKeys");
// Linux only: pasting without formatting by default, and keeping what is selected with the mouse.
inline const QString pasteAsPlainText = QStringLiteral("pasteAsPlainText");
inline const QString keepSelections = QStringLiteral("keepSelections");
// Wayland: the token the RemoteDesktop portal gave for its next session (a secret: never logged).
inline const QString remoteDesktopToken = QStringLiteral("remoteDesktopToken");
} // namespace PrefKey

// Static accessors over Defaults::shared() holding each key's reading rule. Nothing is
// cached here: every read asks the store, every write goes straight to the file.
namespace Prefs {

// 1000, 5000, 10000, 25000, 100000 or -1 (no limit); anything else (absent included) reads as 5000.
int retentionLimit();

// Default true: absent or not a boolean reads as true.
bool saveScreenshots();
bool appleIntelligence();
bool hoverTakesKeyboard();
bool velvixEnabled();

// Default false: read as plain booleans (a number counts as nonzero; anything else is false).
bool islandOpensOnHover();
bool hoverWithoutNotch();
bool clearOnQuit();
bool mcpEnabled();
bool mcpClipboardWrite();
bool pasteAsPlainText();
bool keepSelections();

QuickPasteModifiers quickPasteModifiers();

// The app ids whose copies are never saved and never shown to AI tools.
QStringList defaultIgnoredApps();
QStringList ignoredApps();
// Whether the app id is in the list, ignoring case: without a desktop entry an app's id is
// its window class ("KeePassXC" where the entry says "keepassxc").
bool isIgnoredApp(const QStringList &ignoredApps, const QString &appId);
void setIgnoredApps(const QSet<QString> &appIds); // stored sorted
void resetIgnoredApps();                          // removes the key: the default list again

// The stored key-combination text of "shortcut.island", "shortcut.library" or "shortcut.queue";
// none when absent or not text (the caller falls back to the shortcut's default).
std::optional<QString> shortcut(const QString &key);
// None removes the key (restoring the default); otherwise stores the text form.
void setShortcut(const QString &key, const std::optional<QString> &storedCombo);

QStringList pasteQueue();
void setPasteQueue(const QStringList &clipIds);

QStringList mcpAllowedClients();
void setMcpAllowedClients(const QSet<QString> &names); // stored sorted
void toggleMCPClient(const QString &name);
QStringList mcpClients();
// Appends a newly seen client name, keeping the last 30; a known name changes nothing.
void noteMCPClient(const QString &name);
// Allows the names, then notes each of them in the given order.
void allowMCPClients(const QStringList &names);

// The loopback chat-completions endpoint of the local language model.
QString languageModelURL();
// The model to use; empty means the first one the endpoint lists.
QString languageModelName();
// The screenshot folder chosen by the user; empty when unset or not text.
QString screenshotFolder();

// Direct writes for the settings window and commands (booleans, the retention limit). False
// when the file could not be written; the change then waits for the next write (see
// Defaults::setValue) unless the caller discards it.
bool setValue(const QString &key, const QVariant &value);

// Picks up what the other process wrote (the MCP server calls it before every tool call).
void sync();

} // namespace Prefs
