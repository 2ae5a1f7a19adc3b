#pragma once

#include "store/Clip.h"

#include <Qt>

#include <functional>

class IslandModel;

// The keys of the open island: Return or Enter pastes the selected clip (with Shift, in the
// other form: plain text, or formatted when plain text is the usual), Esc clears the
// search or closes, Up and Down move the selection, Ctrl+1 to Ctrl+9 paste that row of the
// rows in view. The selected clip without the mouse: Delete removes it, Ctrl+Z brings back
// what was removed, Ctrl+P pins or unpins it, Ctrl+Q adds it to the paste queue, Ctrl+C
// copies it (and closes), the Menu key or Shift+F10 opens its menu.
namespace IslandKeys {

struct Handlers {
    std::function<void(const Clip &)> paste;
    std::function<void()> close;
    std::function<void(const Clip &)> copy;
    std::function<void(const Clip &)> togglePin;
    std::function<void(const Clip &)> enqueue;
    std::function<void(const Clip &)> remove;
    // True when a removal was undone; false leaves Ctrl+Z to the search field.
    std::function<bool()> undo;
    // Opens the menu of the row (in the model's clips).
    std::function<void(int row)> menu;
    // Shift+Return: pastes the clip in the form the plain-text setting does not choose.
    std::function<void(const Clip &)> pasteOtherForm;
};

// What the search field would do with Delete and Ctrl+C itself: those keys stay the field's
// while it has text after its cursor or selected text.
struct Field {
    bool textAfterCursor = false;
    bool hasSelection = false;
};

// True when the key was used and must not reach the search field; everything else goes on
// to the field, so typing edits the query and Ctrl+A and the like keep their meaning.
// key is Qt's key code of the key as the layout types it without modifiers. Handlers left
// empty leave their keys to the field.
bool handle(IslandModel &model, int key, Qt::KeyboardModifiers modifiers, const Handlers &handlers,
            Field field = {});

} // namespace IslandKeys
