#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>

namespace platform {

// The clipboard manager's duties on a desktop where the clipboard lives in the program that
// copied: a program that quits hands its clipboard over, and an owner that goes away
// without doing so is reported. Main thread only; the handlers are called on it.
class ClipboardManager {
public:
    virtual ~ClipboardManager() = default;

    // Called when a quitting program hands its clipboard over, with every format it offered
    // (MIME type → bytes, plain text as UTF-8), already read. Returns whether the content is
    // taken: when true the handler has put it on the clipboard itself.
    virtual void setHandOverHandler(std::function<bool(const QMap<QString, QByteArray> &formats)> handler) = 0;

    // Called when the clipboard's owner went away (quit, crashed, was killed) without
    // handing its content over: the clipboard is empty now.
    virtual void setOwnerGoneHandler(std::function<void()> handler) = 0;

    // Takes up the duties, or says why it cannot (no display, another manager serves it).
    // The owner-gone reports work even when hand-overs go to another manager.
    virtual Result<void> start() = 0;
};

} // namespace platform
