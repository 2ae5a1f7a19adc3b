#pragma once

#include "platform/ClipboardHandOff.h"

// Hands clipboard content to `snipwell --serve-clipboard`, started detached from this
// process (its own session, so it outlives the MCP server), which owns the X11 clipboard
// until another program takes it. Waits at most a few seconds for it to confirm.
class DetachedClipboard : public platform::ClipboardHandOff {
public:
    explicit DetachedClipboard(QString executable);

    Result<void> handOff(const platform::ClipboardContent &content) override;

    // The bytes sent to the server on its standard input: the kind on the first line, then
    // the payload (text, PNG bytes, or paths one per line).
    static QByteArray encode(const platform::ClipboardContent &content);
    static std::optional<platform::ClipboardContent> decode(const QByteArray &bytes);

private:
    QString m_executable;
};
