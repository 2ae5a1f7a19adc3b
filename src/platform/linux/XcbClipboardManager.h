#pragma once

#include "platform/ClipboardManager.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <thread>

struct xcb_connection_t;
class XcbClipboardReader;

// The X11 clipboard manager: owns the CLIPBOARD_MANAGER selection and answers SAVE_TARGETS
// (how GTK, Qt and browsers hand their clipboard over when they quit), and hears through
// XFixes when the CLIPBOARD owner's window or connection goes away. A listening thread of
// its own waits for the X server and reads hand-overs; the handlers are called on the
// thread the object lives on (the main one).
class XcbClipboardManager : public QObject, public platform::ClipboardManager {
    Q_OBJECT
public:
    // A quitting program waits about 5 s for the answer: formats not read by then are left out.
    static constexpr int handOverTimeoutMs = 3000;
    // The most bytes kept of one hand-over, all formats together.
    static constexpr qsizetype maxHandOverBytes = 64 * 1024 * 1024;

    explicit XcbClipboardManager(QObject *parent = nullptr);
    // Stops listening (waiting for a hand-over being read) and gives the selection up.
    ~XcbClipboardManager() override;
    XcbClipboardManager(const XcbClipboardManager &) = delete;
    XcbClipboardManager &operator=(const XcbClipboardManager &) = delete;

    void setHandOverHandler(std::function<bool(const QMap<QString, QByteArray> &)> handler) override
    {
        m_handOver = std::move(handler);
    }
    void setOwnerGoneHandler(std::function<void()> handler) override { m_ownerGone = std::move(handler); }
    Result<void> start() override;

private:
    using Atom = std::uint32_t;

    // What a program asked of the manager selection.
    struct Request {
        std::uint32_t requestor = 0;
        Atom selection = 0;
        Atom target = 0;
        Atom property = 0;
        std::uint32_t time = 0;
    };

    Atom atom(const char *name) const;
    // The listening thread's loop, until the object goes.
    void listen();
    void answer(const Request &request);
    // Every format the clipboard's owner offers, within the time and size bounds.
    // Listening thread only.
    QMap<QString, QByteArray> readHandOver();
    // Tells the requestor whether its content was taken. Any thread.
    void reply(const Request &request, bool taken);

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_window = 0;
    Atom m_manager = 0;
    Atom m_clipboard = 0;
    Atom m_targets = 0;
    Atom m_saveTargets = 0;
    std::uint8_t m_xfixesEvent = 0;
    int m_wake[2] = {-1, -1}; // written to stop the listening thread
    std::unique_ptr<XcbClipboardReader> m_reader; // listening thread only
    std::function<bool(const QMap<QString, QByteArray> &)> m_handOver;
    std::function<void()> m_ownerGone;
    std::thread m_listener;
};
