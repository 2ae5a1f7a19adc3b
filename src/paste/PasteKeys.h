#pragma once

#include "platform/KeyPoster.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Which keys paste in which app: Ctrl+V in ordinary apps, their own keys in terminal
// emulators, and over both the key the user chose for an app id (kept in the preferences).
namespace PasteKeys {

// The keys in the order the settings offer them.
QList<platform::PasteChord> all();

// "ctrl+v", "ctrl+shift+v", "shift+insert": the form kept in the preferences.
QString storageName(platform::PasteChord chord);
// None for any other text.
std::optional<platform::PasteChord> fromStorageName(const QString &name);

// "Ctrl+V", "Ctrl+Shift+V", "Shift+Insert".
QString label(platform::PasteChord chord);

// The key the app pastes with when the user chose none: Shift+Insert for xterm and rxvt,
// Ctrl+Shift+V for the other terminal emulators, else Ctrl+V. The id is looked up whole
// and by its last dotted part ("org.gnome.Terminal"), ignoring case.
platform::PasteChord builtIn(const QString &appId);

// The keys the user chose, by app id; a value that names no key is left out.
QMap<QString, platform::PasteChord> chosen();
// Keeps the key for the app id; none forgets the choice.
void choose(const QString &appId, std::optional<platform::PasteChord> chord);

// The user's choice for the app id (compared ignoring case: without a desktop entry an
// app's id is its window class), else the built-in key.
platform::PasteChord forApp(const QString &appId);

// Whether the key pastes the PRIMARY selection instead of the clipboard.
bool pastesPrimary(platform::PasteChord chord);

} // namespace PasteKeys
