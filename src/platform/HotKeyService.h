#pragma once

#include <QtGlobal>

#include <functional>

namespace platform {

// System-wide key grabs. Key codes and modifier bits are in the stored key-combination form
// (macOS virtual key codes, Carbon modifier bits); the implementation maps them onto the
// current keyboard. Main thread only.
class HotKeyService {
public:
    using Handle = quint64;
    using PressHandler = std::function<void(int id)>;

    virtual ~HotKeyService() = default;

    // Grabs the combination and reports its presses under id. Returns 0 and sets handle,
    // or a non-zero status when the grab was refused (another client holds it).
    virtual int registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle) = 0;

    // Releases one grab; an unknown handle is ignored.
    virtual void unregisterHotKey(Handle handle) = 0;

    // The handler receiving the id of each pressed combination, on the main thread.
    virtual void setPressHandler(PressHandler handler) = 0;
};

} // namespace platform
