#pragma once

#include <functional>

namespace platform {

// The "history changed" signal between the MCP process and the app.
class ChangeNotifier {
public:
    virtual ~ChangeNotifier() = default;

    // Announces a change to every listening process; silently nothing without a bus.
    virtual void postChanged() = 0;

    // The handler called on the main thread when another process announced a change.
    virtual void setChangedHandler(std::function<void()> handler) = 0;
};

} // namespace platform
