#pragma once

#include "store/Clip.h"
#include "terminal/VelvixLink.h"

#include <functional>

// Everything the island's views do leaves through these callbacks; the island controller
// fills them. Views never write to the store or the clipboard themselves.
struct IslandActions {
    std::function<void(const Clip &)> paste;
    std::function<void(const Clip &)> copy;
    std::function<void(const Clip &)> togglePin;
    std::function<void(const Clip &)> remove;
    std::function<void(const Clip &)> enqueue;
    std::function<void()> clearQueue;
    std::function<void()> openLibrary;
    std::function<void(const Clip &, const VelvixLink::Agent &)> sendToAgent;
    // Brings back the clip just removed.
    std::function<void()> undoRemove;
    // Shift with a click or Return: the paste in the form the plain-text setting does not choose.
    std::function<void(const Clip &)> pasteOtherForm;
};
