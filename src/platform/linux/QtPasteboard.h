#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

class QClipboard;

// The X11 CLIPBOARD selection through QClipboard. Needs a QGuiApplication on the xcb
// platform (the offscreen platform sees no other program's copies). While this process owns
// the clipboard, Qt serves the content to other programs.
class QtPasteboard : public QObject, public platform::Pasteboard {
    Q_OBJECT
public:
    explicit QtPasteboard(QObject *parent = nullptr);

    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override;
    QByteArray data(const QString &mimeType) const override;
    QStringList filePaths() const override;
    std::optional<QString> text() const override;
    void setChangedHandler(std::function<void()> handler) override;
    void setFetchedHandler(std::function<void()> handler) override { m_fetchedHandler = std::move(handler); }
    void clear() override;
    void writeText(const QString &text, const std::optional<QByteArray> &rtf) override;
    void writeImage(const QByteArray &png) override;
    void writeFiles(const QStringList &paths) override;

private:
    void onDataChanged();
    void onFetched();
    // Content of ours that tells when another program fetches it.
    class ServedContent;

    QClipboard *m_clipboard;
    qint64 m_changeCount = 0;
    bool m_clearing = false;
    std::function<void()> m_handler;
    std::function<void()> m_fetchedHandler;
};
