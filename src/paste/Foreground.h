#pragma once

#include "platform/Workspace.h"

#include <optional>

// The app the user was in before one of Snipwell's own windows came up.
namespace Foreground {

inline const QString ownAppId = QStringLiteral("net.brindlecove.snipwell");

// The app to paste into from the Library, given the one remembered so far: the frontmost
// app (possibly none), unless that is Snipwell itself, in which case the remembered one stays.
std::optional<platform::RunningApp> previousApp(const std::optional<platform::RunningApp> &remembered);

} // namespace Foreground
