#include "IslandKeys.h"

#include "IslandModel.h"

namespace IslandKeys {

namespace {

// Runs the handler on the selected clip; false when there is no handler or no clip.
bool onSelection(const IslandModel &model, const std::function<void(const Clip &)> &handler)
{
    const std::optional<Clip> clip = model.selectedClip();
    if (!handler || !clip)
        return false;
    handler(*clip);
    return true;
}

// The keys that act on the selected clip with Ctrl held.
bool handleControl(IslandModel &model, int key, const Handlers &handlers, Field field)
{
    switch (key) {
    case Qt::Key_Z:
        return handlers.undo && handlers.undo();
    case Qt::Key_P:
        return onSelection(model, handlers.togglePin);
    case Qt::Key_Q:
        return onSelection(model, handlers.enqueue);
    case Qt::Key_C:
        return !field.hasSelection && onSelection(model, handlers.copy);
    default:
        break;
    }
    // The digit the key types without modifiers: on a layout where the digit row types
    // other characters unshifted, Ctrl with that key is no pick.
    if (key < Qt::Key_1 || key > Qt::Key_9)
        return false;
    const std::optional<Clip> clip = model.shownClip(key - Qt::Key_1);
    if (!clip)
        return false;
    handlers.paste(*clip);
    return true;
}

} // namespace

bool handle(IslandModel &model, int key, Qt::KeyboardModifiers modifiers, const Handlers &handlers, Field field)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const std::optional<Clip> clip = model.selectedClip()) {
            const bool otherForm = held == Qt::ShiftModifier && handlers.pasteOtherForm;
            (otherForm ? handlers.pasteOtherForm : handlers.paste)(*clip);
        }
        return true;
    case Qt::Key_Escape:
        if (model.isSearching())
            model.setQuery(QString());
        else
            handlers.close();
        return true;
    case Qt::Key_Down:
        model.moveSelection(+1);
        return true;
    case Qt::Key_Up:
        model.moveSelection(-1);
        return true;
    case Qt::Key_Delete:
        return held == Qt::NoModifier && !field.textAfterCursor && !field.hasSelection &&
               onSelection(model, handlers.remove);
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (key == Qt::Key_F10 && held != Qt::ShiftModifier)
            return false;
        if (!handlers.menu || !model.selectedClip())
            return false;
        handlers.menu(model.selection());
        return true;
    default:
        break;
    }
    return held == Qt::ControlModifier && handleControl(model, key, handlers, field);
}

} // namespace IslandKeys
