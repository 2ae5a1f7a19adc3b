#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// The system clipboard (on X11 the CLIPBOARD selection). Main thread only.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // A counter raised on every change of the clipboard, our own writes included.
    virtual qint64 changeCount() const = 0;

    // The MIME types the current owner offers, without protocol pseudo-types. Empty when
    // nobody owns the clipboard (an owner that exits leaves it empty).
    virtual QStringList types() const = 0;

    // The bytes of one offered type; empty when it is not offered or cannot be fetched.
    virtual QByteArray data(const QString &mimeType) const = 0;

    // The local paths of the file URLs offered as text/uri-list; other URLs are dropped.
    virtual QStringList filePaths() const = 0;

    // The plain text offered, or none.
    virtual std::optional<QString> text() const = 0;

    // The handler called (on the main thread) whenever the clipboard changed, our own writes
    // included: a hint to look now instead of at the next poll.
    virtual void setChangedHandler(std::function<void()> handler) = 0;

    // The handler called (on the main thread, after the request was answered) each time
    // another program fetched content this process put on the clipboard.
    virtual void setFetchedHandler(std::function<void()> handler) = 0;

    // Empties the clipboard (raises changeCount() once).
    virtual void clear() = 0;

    // Each write replaces the whole clipboard and raises changeCount() once.
    virtual void writeText(const QString &text, const std::optional<QByteArray> &rtf) = 0;
    virtual void writeImage(const QByteArray &png) = 0;
    virtual void writeFiles(const QStringList &paths) = 0;
};

} // namespace platform
