#include "IslandKeys.h"

#include "IslandModel.h"

namespace IslandKeys {

bool handle(IslandModel &model, int key, Qt::KeyboardModifiers modifiers, const Handlers &handlers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const std::optional<Clip> clip = model.selectedClip())
            handlers.paste(*clip);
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
    default:
        break;
    }
    // The digit the key types without modifiers: on a layout where the digit row types
    // other characters unshifted, Ctrl with that key is no pick.
    if (!modifiers.testFlag(Qt::ControlModifier) || key < Qt::Key_1 || key > Qt::Key_9)
        return false;
    const int row = key - Qt::Key_1;
    if (row >= model.clips().size())
        return false;
    handlers.paste(model.clips().at(row));
    return true;
}

} // namespace IslandKeys
