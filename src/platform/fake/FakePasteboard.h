#pragma once

#include "platform/Pasteboard.h"

#include <QMap>
#include <QUrl>

namespace platform {

// An in-memory clipboard. Control side: copy() is another program's copy; the write*()
// calls of the code under test land in the same content. Both call the changed handler at
// once, as Qt does inside its own write.
class FakePasteboard : public Pasteboard {
public:
    // Another program takes the clipboard with these MIME types and bytes.
    void copy(const QMap<QString, QByteArray> &content)
    {
        m_content = content;
        ++m_changeCount;
        if (m_changed)
            m_changed();
    }

    const QMap<QString, QByteArray> &content() const { return m_content; }

    // Another program fetches the content.
    void fetch()
    {
        if (m_fetched)
            m_fetched();
    }

    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override { return m_content.keys(); }
    QByteArray data(const QString &mimeType) const override { return m_content.value(mimeType); }

    QStringList filePaths() const override
    {
        QStringList paths;
        const auto lines = m_content.value(QStringLiteral("text/uri-list")).split('\n');
        for (const QByteArray &line : lines) {
            const QUrl url(QString::fromUtf8(line.trimmed()));
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        return paths;
    }

    std::optional<QString> text() const override
    {
        const auto it = m_content.constFind(QStringLiteral("text/plain"));
        if (it == m_content.cend())
            return std::nullopt;
        return QString::fromUtf8(*it);
    }

    void setChangedHandler(std::function<void()> handler) override { m_changed = std::move(handler); }
    void setFetchedHandler(std::function<void()> handler) override { m_fetched = std::move(handler); }

    void writeText(const QString &text, const std::optional<QByteArray> &rtf) override
    {
        QMap<QString, QByteArray> content{{QStringLiteral("text/plain"), text.toUtf8()}};
        if (rtf)
            content.insert(QStringLiteral("text/rtf"), *rtf);
        copy(content);
    }

    void clear() override { copy({}); }

    void writeImage(const QByteArray &png) override { copy({{QStringLiteral("image/png"), png}}); }

    void writeFiles(const QStringList &paths) override
    {
        QByteArray list;
        for (const QString &path : paths)
            list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        copy({{QStringLiteral("text/uri-list"), list}});
    }

private:
    QMap<QString, QByteArray> m_content;
    qint64 m_changeCount = 0;
    std::function<void()> m_changed;
    std::function<void()> m_fetched;
};

} // namespace platform
