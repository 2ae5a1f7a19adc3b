#pragma once

#include "core/Result.h"
#include "paste/KeyCombo.h"
#include "store/Clip.h"
#include "terminal/VelvixLink.h"

#include <QList>

#include <functional>
#include <optional>

// Everything the Library's views do leaves through these callbacks; the app fills them.
// Views never write to the store or the clipboard themselves.
struct LibraryActions {
    // Clipboard, Library hidden, the remembered app activated, paste.
    std::function<void(const Clip &)> paste;
    // Clipboard only; the window stays.
    std::function<void(const Clip &)> copy;
    // Onto the paste queue; the Library is hidden and the remembered app activated.
    std::function<void(const QList<Clip> &)> queue;
    std::function<void(const Clip &)> togglePin;
    std::function<void(const QList<Clip> &)> remove;
    // Gives the clip its own global shortcut; none clears it.
    std::function<void(const Clip &, const std::optional<KeyCombo> &)> setShortcut;
    std::function<void(const Clip &, const VelvixLink::Agent &)> sendToAgent;
    // Shift+Return: paste as above, in the form the plain-text setting does not choose.
    std::function<void(const Clip &)> pasteOtherForm;
    // Replaces a text clip's text; the clip as saved (it may have absorbed a clip with the
    // same text), or why not.
    std::function<Result<Clip>(const Clip &, const QString &)> editText;
    // Adds a text clip typed by the user; the clip as saved, or why not.
    std::function<Result<Clip>(const QString &)> addTyped;
};
