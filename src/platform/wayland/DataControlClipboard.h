#pragma once

#include "platform/ClipboardManager.h"
#include "platform/ClipboardReader.h"
#include "platform/Pasteboard.h"

#include <QObject>

#include <memory>

// The Wayland clipboard through the wlr data-control protocol, on a private connection whose
// events a thread of its own dispatches: every selection is seen, read and set without any
// window of this app having the keyboard. A read waits for the owner on the calling thread
// (the capture worker), never on the main one or the dispatching one. Content set here is
// served by a short-lived writer per request, so a reader that stalls holds up nobody.
//
// Wayland has no hand-over: a program that quits takes its clipboard along and the compositor
// reports an empty selection, which is told as the owner gone.
//
// The primary selection (the text last selected with the mouse) comes through the same
// connection where the compositor offers data-control v2: its changes go to the selection
// handler and primarySelection() reads it.
class DataControlClipboard : public QObject,
                             public platform::Pasteboard,
                             public platform::ClipboardReader,
                             public platform::ClipboardManager {
    Q_OBJECT
public:
    static constexpr int answerTimeoutMs = 1000;
    static constexpr int transferTimeoutMs = 5000;

    // Connects to the compositor and starts watching its clipboard. isAvailable() says
    // whether the compositor offers data-control to watch it with.
    explicit DataControlClipboard(QObject *parent = nullptr);
    ~DataControlClipboard() override;

    bool isAvailable() const;

    // Pasteboard, main thread.
    qint64 changeCount() const override { return m_changeCount; }
    bool reportsChanges() const override { return isAvailable(); }
    void setChangedHandler(std::function<void()> handler) override { m_changedHandler = std::move(handler); }
    void setFetchedHandler(std::function<void()> handler) override { m_fetchedHandler = std::move(handler); }
    void clear() override;
    void writeText(const QString &text, const std::optional<QByteArray> &rtf,
                   const std::optional<QString> &html) override;
    void writeImage(const QByteArray &png) override;
    void writeFiles(const QStringList &paths) override;
    void writeFormats(const QMap<QString, QByteArray> &formats) override;
    // Served through a data-control source: terminals paste it with Shift+Insert without any
    // window of this app having the keyboard. Nothing happens where only version 1 exists.
    void writePrimary(const QString &text) override;
    // Called for another program's primary selection only; an emptied one is no selection.
    void setSelectionChangedHandler(std::function<void()> handler) override
    {
        m_selectionChangedHandler = std::move(handler);
    }

    // Whether the compositor reports the primary selection (data-control v2).
    bool watchesPrimarySelection() const;
    // The primary selection's reader, with the same limits as the clipboard's; on the same
    // worker thread as the clipboard's reads.
    platform::ClipboardReader &primarySelection();

    // ClipboardReader, on one worker thread.
    Result<QStringList> types() override;
    Result<QByteArray> data(const QString &mimeType, qsizetype maxBytes) override;
    // The protocol does not tell who set the selection: the capture path falls back on the
    // app in front.
    std::optional<platform::RunningApp> ownerApp() override { return std::nullopt; }
    // Wayland tells a client nothing of the pointer outside its own windows, so no drag is
    // seen: always false.
    bool buttonHeld() override { return false; }

    // ClipboardManager, main thread. Hand-overs never happen on Wayland.
    void setHandOverHandler(std::function<bool(const QMap<QString, QByteArray> &)> handler) override;
    void setOwnerGoneHandler(std::function<void()> handler) override { m_ownerGoneHandler = std::move(handler); }
    Result<void> start() override;

    // Which of the compositor's two selections.
    enum class Selection { clipboard, primary };

private:
    class Connection;
    friend class Connection;
    class PrimaryReader;

    // From the dispatching thread, queued to the main one.
    void noteChanged();
    void noteOwnerGone();
    void noteFetched();
    void noteSelectionChanged();
    Result<QByteArray> read(Selection selection, const QString &mimeType, qsizetype maxBytes);

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<PrimaryReader> m_primaryReader;
    qint64 m_changeCount = 0;
    std::function<void()> m_changedHandler;
    std::function<void()> m_fetchedHandler;
    std::function<void()> m_ownerGoneHandler;
    std::function<void()> m_selectionChangedHandler;
};
