#pragma once

#include "core/Result.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Reads what another program offers on the clipboard (or on another selection, such as the
// text selected with the mouse) without trusting it: each answer the
// owner owes is waited for only a short time, and no content is read past the size the
// caller allows. Blocking: on a worker thread only (never the main one), one call at a time.
class ClipboardReader {
public:
    // The codes of a failed read (Error::code).
    static constexpr int noAnswer = 1;   // the owner did not answer in time
    static constexpr int tooLarge = 2;   // the content is larger than the caller allows
    static constexpr int notOffered = 3; // nobody owns the clipboard, or the owner refused

    virtual ~ClipboardReader() = default;

    // The MIME types offered, in the owner's order, without protocol pseudo-types; plain
    // text in any of X's encodings is "text/plain".
    virtual Result<QStringList> types() = 0;

    // The bytes of one offered type, at most maxBytes of them; "text/plain" comes as UTF-8.
    virtual Result<QByteArray> data(const QString &mimeType, qsizetype maxBytes) = 0;

    // The app whose window owns the clipboard, where that window (or the window it names as
    // its client leader) says which app it is; none when it carries nothing to tell by (many
    // toolkits own the clipboard through a bare hidden window, scripts through xclip's).
    // Asks the X server, never the owner.
    virtual std::optional<RunningApp> ownerApp() = 0;

    // Whether a mouse button is held down now (a selection being dragged is still changing).
    // Asks the X server, never the owner.
    virtual bool buttonHeld() = 0;
};

} // namespace platform
