#pragma once

#include "island/IslandActions.h"

// Island actions that do nothing, for views shown or measured without a controller behind them.
inline IslandActions noIslandActions()
{
    return {
        .paste = [](const Clip &) {},
        .copy = [](const Clip &) {},
        .togglePin = [](const Clip &) {},
        .remove = [](const Clip &) {},
        .enqueue = [](const Clip &) {},
        .clearQueue = [] {},
        .openLibrary = [] {},
        .sendToAgent = [](const Clip &, const VelvixLink::Agent &) {},
        .undoRemove = [] {},
        .pasteOtherForm = [](const Clip &) {},
    };
}
