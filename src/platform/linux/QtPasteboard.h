#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

#include <cstdint>

class QClipboard;
struct xcb_connection_t;

// The X11 CLIPBOARD selection through QClipboard. Needs a QGuiApplication on the xcb
// platform (the offscreen platform sees no other program's copies). While this process owns
// the clipboard, Qt serves the content to other programs. It never asks another program for
// anything: a change is seen through Qt's owner-change events and the X server's answer to
// who owns the clipboard now.
class QtPasteboard : public QObject, public platform::Pasteboard {
    Q_OBJECT
public:
    explicit QtPasteboard(QObject *parent = nullptr);

    qint64 changeCount() const override { return m_changeCount; }
    bool reportsChanges() const override { return m_reportsChanges; }
    void setChangedHandler(std::function<void()> handler) override;
    void setFetchedHandler(std::function<void()> handler) override { m_fetchedHandler = std::move(handler); }
    void clear() override;
    void writeText(const QString &text, const std::optional<QByteArray> &rtf,
                   const std::optional<QString> &html) override;
    void writeImage(const QByteArray &png) override;
    void writeFiles(const QStringList &paths) override;
    void writeFormats(const QMap<QString, QByteArray> &formats) override;
    void setSelectionChangedHandler(std::function<void()> handler) override { m_selectionHandler = std::move(handler); }
    void writePrimary(const QString &text) override;

private:
    void onDataChanged();
    void onFetched();
    bool hasOwner() const;
    // Content of ours that tells when another program fetches it.
    class ServedContent;

    QClipboard *m_clipboard;
    xcb_connection_t *m_connection = nullptr; // Qt's own; null off X11
    std::uint32_t m_clipboardAtom = 0;
    bool m_reportsChanges = false;
    qint64 m_changeCount = 0;
    bool m_clearing = false;
    bool m_writingPrimary = false;
    std::function<void()> m_handler;
    std::function<void()> m_fetchedHandler;
    std::function<void()> m_selectionHandler;
};
