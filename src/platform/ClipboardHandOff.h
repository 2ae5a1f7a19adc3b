#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QStringList>

namespace platform {

// What a process without a clipboard of its own puts on the clipboard.
struct ClipboardContent {
    enum class Kind { text, image, files };

    Kind kind = Kind::text;
    QString text;      // text: plain text only
    QByteArray png;    // image: PNG bytes
    QStringList paths; // files: absolute paths

    bool operator==(const ClipboardContent &) const = default;
};

// Puts content on the clipboard on behalf of a short-lived process (the MCP server): a
// separate owner keeps serving it until another program takes the clipboard.
class ClipboardHandOff {
public:
    virtual ~ClipboardHandOff() = default;

    // Returns once the content is on the clipboard, or the reason it could not be put there.
    virtual Result<void> handOff(const ClipboardContent &content) = 0;
};

} // namespace platform
