#pragma once

#include "platform/ClipboardReader.h"

#include <cstdint>

struct xcb_connection_t;

// Reads the X11 CLIPBOARD selection on its own connection, so that the thread it runs on,
// never the main one, is the only one that waits for the owner. Each answer is waited for
// at most answerTimeoutMs and a whole transfer (INCR, in chunks) at most transferTimeoutMs.
class XcbClipboardReader : public platform::ClipboardReader {
public:
    static constexpr int answerTimeoutMs = 1000;
    static constexpr int transferTimeoutMs = 5000;

    // Connects to $DISPLAY and makes the hidden window that receives the content.
    XcbClipboardReader();
    ~XcbClipboardReader() override;
    XcbClipboardReader(const XcbClipboardReader &) = delete;
    XcbClipboardReader &operator=(const XcbClipboardReader &) = delete;

    Result<QStringList> types() override;
    Result<QByteArray> data(const QString &mimeType, qsizetype maxBytes) override;

private:
    using Atom = std::uint32_t;

    Atom atom(const char *name) const;
    // The owner's content for one target, with the X type it came as.
    Result<QByteArray> convert(Atom target, qsizetype maxBytes, Atom *type = nullptr);
    Result<QByteArray> readIncrementally(qsizetype lowerBound, qsizetype maxBytes, Atom *type);

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_window = 0;
    Atom m_clipboard = 0;
    Atom m_property = 0;
    Atom m_incr = 0;
};
