#include "Foreground.h"

#include "platform/Services.h"

namespace Foreground {

std::optional<platform::RunningApp> previousApp(const std::optional<platform::RunningApp> &remembered)
{
    const platform::Workspace *workspace = platform::services().workspace;
    const std::optional<platform::RunningApp> frontmost = workspace ? workspace->frontmostApp() : std::nullopt;
    // No frontmost app counts as an id of its own, different from Snipwell's.
    if (frontmost && frontmost->appId == ownAppId)
        return remembered;
    return frontmost;
}

} // namespace Foreground
