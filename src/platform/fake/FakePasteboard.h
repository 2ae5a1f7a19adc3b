#pragma once

#include "platform/ClipboardReader.h"
#include "platform/Pasteboard.h"

#include <QMap>
#include <QMutex>
#include <QUrl>

namespace platform {

// An in-memory clipboard, and the reader of it. Control side: copy() is another program's
// copy; the write*() calls of the code under test land in the same content. Both call the
// changed handler at once, as Qt does inside its own write. setUnanswered() is an owner that
// never sends what it offers; fetch() is another program fetching the content;
// primary() is what was put on the PRIMARY selection; announceSelection() is another program
// taking PRIMARY (its content is a FakeSelection's). The reader side may be used from a
// worker thread.
class FakePasteboard : public Pasteboard, public ClipboardReader {
public:
    // Another program takes the clipboard with these MIME types and bytes.
    void copy(const QMap<QString, QByteArray> &content)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_content = content;
        }
        ++m_changeCount;
        if (m_changed && m_reportsChanges)
            m_changed();
    }

    // The app the clipboard's owner says it is (none: it tells nothing).
    void setOwnerApp(const std::optional<RunningApp> &app)
    {
        QMutexLocker lock(&m_mutex);
        m_ownerApp = app;
    }

    void setUnanswered(bool unanswered)
    {
        QMutexLocker lock(&m_mutex);
        m_unanswered = unanswered;
    }

    // The owner ends without handing over: the clipboard empties, and that is no change.
    void vanish()
    {
        QMutexLocker lock(&m_mutex);
        m_content.clear();
    }

    void fetch()
    {
        if (m_fetched)
            m_fetched();
    }

    // Whether the clipboard reports its changes through the changed handler (else the
    // monitor has to poll).
    void setReportsChanges(bool reports) { m_reportsChanges = reports; }

    QMap<QString, QByteArray> content() const
    {
        QMutexLocker lock(&m_mutex);
        return m_content;
    }

    // The plain text on the clipboard, or none.
    std::optional<QString> text() const
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_content.constFind(QStringLiteral("text/plain"));
        if (it == m_content.cend())
            return std::nullopt;
        return QString::fromUtf8(*it);
    }

    Result<QStringList> types() override
    {
        QMutexLocker lock(&m_mutex);
        if (m_unanswered)
            return Error{QStringLiteral("the clipboard owner did not answer within 1 s"), noAnswer};
        return m_content.keys();
    }

    Result<QByteArray> data(const QString &mimeType, qsizetype maxBytes) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_unanswered)
            return Error{QStringLiteral("the clipboard owner did not answer within 1 s"), noAnswer};
        const auto it = m_content.constFind(mimeType);
        if (it == m_content.cend())
            return Error{QStringLiteral("not offered"), notOffered};
        if (it->size() > maxBytes)
            return Error{QStringLiteral("larger than allowed"), tooLarge};
        return *it;
    }

    std::optional<RunningApp> ownerApp() override
    {
        QMutexLocker lock(&m_mutex);
        return m_ownerApp;
    }

    bool buttonHeld() override { return false; }

    void announceSelection()
    {
        if (m_selectionChanged)
            m_selectionChanged();
    }
    void setSelectionChangedHandler(std::function<void()> handler) override { m_selectionChanged = std::move(handler); }

    qint64 changeCount() const override { return m_changeCount; }
    bool reportsChanges() const override { return m_reportsChanges; }
    void setChangedHandler(std::function<void()> handler) override { m_changed = std::move(handler); }
    void setFetchedHandler(std::function<void()> handler) override { m_fetched = std::move(handler); }

    void writeText(const QString &text, const std::optional<QByteArray> &rtf,
                   const std::optional<QString> &html) override
    {
        QMap<QString, QByteArray> content{{QStringLiteral("text/plain"), text.toUtf8()}};
        if (rtf)
            content.insert(QStringLiteral("text/rtf"), *rtf);
        if (html)
            content.insert(QStringLiteral("text/html"), html->toUtf8());
        copy(content);
    }

    void clear() override { copy({}); }

    // What the code under test put on the PRIMARY selection, or none.
    std::optional<QString> primary() const { return m_primary; }
    void writePrimary(const QString &text) override { m_primary = text; }

    void writeImage(const QByteArray &png) override { copy({{QStringLiteral("image/png"), png}}); }

    void writeFormats(const QMap<QString, QByteArray> &formats) override { copy(formats); }

    void writeFiles(const QStringList &paths) override
    {
        QByteArray list;
        for (const QString &path : paths)
            list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        copy({{QStringLiteral("text/uri-list"), list}});
    }

private:
    mutable QMutex m_mutex;
    QMap<QString, QByteArray> m_content;
    std::optional<QString> m_primary;
    bool m_unanswered = false;
    std::optional<RunningApp> m_ownerApp;
    bool m_reportsChanges = true;
    qint64 m_changeCount = 0;
    std::function<void()> m_changed;
    std::function<void()> m_fetched;
    std::function<void()> m_selectionChanged;
};

} // namespace platform
