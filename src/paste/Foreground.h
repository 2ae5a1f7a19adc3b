#pragma once

#include "platform/Workspace.h"

#include <optional>

class QWidget;

// The app the user was in before one of Snipwell's own windows came up, and bringing those
// windows forward.
namespace Foreground {

inline const QString ownAppId = QStringLiteral("net.brindlecove.snipwell");

// Whether the window is one of Snipwell's own: by this process's id, so also when the
// desktop entry is not installed (then the app id is only the window class), or by
// Snipwell's installed app id.
bool isOwn(const platform::RunningApp &app);

// The app to paste into from the Library, given the one remembered so far: the frontmost
// app (possibly none), unless that is Snipwell itself, in which case the remembered one stays.
std::optional<platform::RunningApp> previousApp(const std::optional<platform::RunningApp> &remembered);

// Shows one of Snipwell's own top-level windows, raises it and makes it the active window
// through the window manager; once more on the event loop's next turn, since a window that
// was only just mapped may not be managed yet. Nothing without a window.
void show(QWidget *window);

} // namespace Foreground
