#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// The system clipboard (on X11 the CLIPBOARD selection) as this app sees and writes it.
// Reading another program's content is ClipboardReader's job, off the main thread: nothing
// here waits on another program. Main thread only.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // A counter raised on every change of the clipboard, our own writes included. An owner
    // that exits and leaves the clipboard empty is not a change.
    virtual qint64 changeCount() const = 0;

    // Whether every change is reported through the changed handler; where it is not, the
    // change count has to be polled.
    virtual bool reportsChanges() const = 0;

    // The handler called (on the main thread) whenever the clipboard changed, our own writes
    // included.
    virtual void setChangedHandler(std::function<void()> handler) = 0;

    // The handler called (on the main thread, after the request was answered) each time
    // another program fetched content this process put on the clipboard.
    virtual void setFetchedHandler(std::function<void()> handler) = 0;

    // Empties the clipboard (raises changeCount() once).
    virtual void clear() = 0;

    // Each write replaces the whole clipboard and raises changeCount() once. Text goes with
    // the rich forms given ("text/rtf", "text/html").
    virtual void writeText(const QString &text, const std::optional<QByteArray> &rtf,
                           const std::optional<QString> &html) = 0;
    virtual void writeImage(const QByteArray &png) = 0;
    virtual void writeFiles(const QStringList &paths) = 0;
    // Content exactly as another program offered it: MIME type → bytes, "text/plain" as UTF-8.
    virtual void writeFormats(const QMap<QString, QByteArray> &formats) = 0;

    // The handler called (on the main thread) whenever another program took the PRIMARY
    // selection: the user selected something with the mouse. Not called for writePrimary().
    virtual void setSelectionChangedHandler(std::function<void()> handler) = 0;

    // Puts the text on the PRIMARY selection, which xterm and rxvt paste with Shift+Insert.
    // The clipboard and changeCount() stay as they are; a fetch of it is reported as one of
    // the clipboard.
    virtual void writePrimary(const QString &text) = 0;
};

} // namespace platform
