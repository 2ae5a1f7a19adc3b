#pragma once

#include "platform/HotKeyService.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMap>

#include <memory>

#include <xcb/xcb.h>

class QSocketNotifier;
struct _XCBKeySymbols;

// Global shortcuts as passive key grabs on the root window. Each combination is grabbed
// with and without Caps Lock and Num Lock, so those locks do not change what a shortcut
// is. Presses arrive on the main thread; key repeat while a shortcut is held counts once.
// When the keyboard mapping changes, every grab is made again for the new modifier layout.
//
// On the application's own X connection the grabs belong to the same X client as the
// app's windows. That has two effects the app relies on: while a shortcut is held, a
// window of the app can take the keyboard at once (X refuses that only to other
// clients), so no key typed after the shortcut goes astray; and while a window of the app
// holds the keyboard, a press of a grabbed combination that reaches that window is still
// the shortcut (it is taken from the window and delivered by id).
class XcbHotKeyService : public platform::HotKeyService, private QAbstractNativeEventFilter {
public:
    enum class Connection {
        application, // the running QGuiApplication's, when it is on X; else an own one
        own,         // a connection of its own, as another program would have
    };

    // X's BadAccess: another client (or this program) holds the combination.
    static constexpr int refusedStatus = 10;
    // X's BadValue: the key code names no key this keyboard has.
    static constexpr int unknownKeyStatus = 2;
    // No X connection.
    static constexpr int noDisplayStatus = -1;

    // Uses the application's connection or connects to $DISPLAY.
    explicit XcbHotKeyService(Connection connection = Connection::application);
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
    // True when the event was a press of a grabbed combination (delivered, so taken).
    bool handleEvent(const xcb_generic_event_t *event);
    bool pressed(quint8 xKeyCode, quint16 state, quint32 time);
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    quint16 lockMasks() const;
    // The lock states a combination is grabbed in: none, Caps Lock, Num Lock, both.
    QList<quint16> lockVariants() const;

    xcb_connection_t *m_connection = nullptr;
    bool m_ownConnection = false;
    // The first event code of the keyboard extension; 0 when absent. The application's
    // connection uses that extension, and X then tells it of a new keyboard mapping in the
    // extension's own events instead of the core one.
    quint8 m_xkbFirstEvent = 0;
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
