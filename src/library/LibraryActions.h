#pragma once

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
};
