#pragma once

#include "store/Clip.h"

#include <Qt>

#include <functional>

class IslandModel;

// The keys of the open island: Return or Enter pastes the selected clip, Esc clears the
// search or closes, Up and Down move the selection, Ctrl+1 to Ctrl+9 paste that row.
namespace IslandKeys {

struct Handlers {
    std::function<void(const Clip &)> paste;
    std::function<void()> close;
};

// True when the key was used and must not reach the search field; everything else goes on
// to the field, so typing edits the query and Ctrl+A, Ctrl+C and the like keep their meaning.
// key is Qt's key code of the key as the layout types it without modifiers.
bool handle(IslandModel &model, int key, Qt::KeyboardModifiers modifiers, const Handlers &handlers);

} // namespace IslandKeys
