#pragma once

#include "platform/HotKeyService.h"

#include <QList>
#include <QMap>

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;
struct _XCBKeySymbols;

// Global shortcuts as passive key grabs on the root window. Each combination is grabbed
// with and without Caps Lock and Num Lock, so those locks do not change what a shortcut
// is. Presses arrive through the X connection's socket on the main thread; key repeat
// while a shortcut is held counts once. When the keyboard mapping changes, every grab is
// made again for the new modifier layout.
class XcbHotKeyService : public platform::HotKeyService {
public:
    // X's BadAccess: another client (or this program) holds the combination.
    static constexpr int refusedStatus = 10;
    // X's BadValue: the key code names no key this keyboard has.
    static constexpr int unknownKeyStatus = 2;
    // No X connection.
    static constexpr int noDisplayStatus = -1;

    // Connects to $DISPLAY.
    XcbHotKeyService();
    ~XcbHotKeyService() override;
    XcbHotKeyService(const XcbHotKeyService &) = delete;
    XcbHotKeyService &operator=(const XcbHotKeyService &) = delete;

    int registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle) override;
    void unregisterHotKey(Handle handle) override;
    void setPressHandler(PressHandler handler) override;

private:
    struct Grab {
        quint32 keyCode = 0;   // as stored
        quint32 modifiers = 0; // as stored
        int id = 0;
        quint8 xKeyCode = 0;   // as grabbed
        quint16 xModifiers = 0;
    };

    int grab(Grab &grab);
    void ungrab(const Grab &grab);
    void readModifierMapping();
    void regrabAll();
    void readEvents();
    void pressed(quint8 xKeyCode, quint16 state, quint32 time);
    quint16 lockMasks() const;
    // The lock states a combination is grabbed in: none, Caps Lock, Num Lock, both.
    QList<quint16> lockVariants() const;

    xcb_connection_t *m_connection = nullptr;
    _XCBKeySymbols *m_symbols = nullptr;
    quint32 m_root = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMap<Handle, Grab> m_grabs;
    Handle m_lastHandle = 0;
    PressHandler m_handler;
    // The mod masks the keyboard mapping gives Alt, Super and Num Lock.
    quint16 m_altMask = 0;
    quint16 m_superMask = 0;
    quint16 m_numLockMask = 0;
    // Key repeat comes as release and press with one timestamp: the press is not new.
    quint8 m_lastReleasedKey = 0;
    quint32 m_lastReleaseTime = 0;
};
