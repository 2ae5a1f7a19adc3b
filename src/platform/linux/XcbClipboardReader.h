#pragma once

#include "core/DesktopEntries.h"
#include "platform/ClipboardReader.h"

#include <QList>

#include <cstdint>

struct xcb_connection_t;

// Reads an X11 selection (CLIPBOARD, or PRIMARY for the text selected with the mouse) on its
// own connection, so that the thread it runs on,
// never the main one, is the only one that waits for the owner. Each answer is waited for
// at most answerTimeoutMs and a whole transfer (INCR, in chunks) at most transferTimeoutMs.
// A transfer given up half-way (too large, too slow) leaves its window to the old owner:
// later reads use a fresh one, so nothing they do reaches an owner still waiting to send.
class XcbClipboardReader : public platform::ClipboardReader {
public:
    static constexpr int answerTimeoutMs = 1000;
    static constexpr int transferTimeoutMs = 5000;

    // Connects to $DISPLAY and makes the hidden window that receives the content of the
    // selection named ("CLIPBOARD" or "PRIMARY").
    explicit XcbClipboardReader(const char *selection = "CLIPBOARD");
    ~XcbClipboardReader() override;
    XcbClipboardReader(const XcbClipboardReader &) = delete;
    XcbClipboardReader &operator=(const XcbClipboardReader &) = delete;

    Result<QStringList> types() override;
    Result<QByteArray> data(const QString &mimeType, qsizetype maxBytes) override;
    std::optional<platform::RunningApp> ownerApp() override;
    bool buttonHeld() override;

private:
    using Atom = std::uint32_t;

    Atom atom(const char *name) const;
    // The owner's content for one target, with the X type it came as.
    Result<QByteArray> convert(Atom target, qsizetype maxBytes, Atom *type = nullptr);
    Result<QByteArray> readIncrementally(qsizetype lowerBound, qsizetype maxBytes, Atom *type);
    // A hidden window that hears of changes to its own properties (the chunks of a transfer).
    std::uint32_t createWindow();
    // Gives the current window up to an owner that may still write to it or wait for its
    // property to go, and reads on a fresh one from now on.
    void abandonTransfer();
    // Destroys the given-up windows whose owner no longer owns the clipboard (destroying one
    // earlier would end a transfer that owner still waits on, which some owners do not survive).
    void releaseAbandoned();

    // A window given up with the owner it was abandoned by.
    struct Abandoned {
        std::uint32_t window;
        std::uint32_t owner;
    };

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_window = 0;
    QList<Abandoned> m_abandoned;
    std::optional<QList<DesktopEntries::Entry>> m_entries; // read at the first ownerApp()
    Atom m_selection = 0; // the selection read
    Atom m_property = 0;
    Atom m_incr = 0;
};
