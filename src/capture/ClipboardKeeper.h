#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

class Monitor;
class Store;

namespace platform {
class ClipboardManager;
} // namespace platform

// Keeps the clipboard when the program that copied goes: content a quitting program hands
// over is put back exactly as it offered it, and when the owner vanishes without handing
// over, the clip the clipboard held is put back from the history. Only content the history
// kept comes back: what was skipped (an ignored app, a password manager's secret) goes with
// its program. Main thread only.
class ClipboardKeeper : public QObject {
    Q_OBJECT
public:
    ClipboardKeeper(platform::ClipboardManager &manager, Monitor &monitor, Store &store, QObject *parent = nullptr);
    // Hands nothing more to this object; the manager may live longer.
    ~ClipboardKeeper() override;

    // Takes up the clipboard manager's duties for the life of the object; logs what it could not take.
    void start();

private:
    bool takeHandOver(const QMap<QString, QByteArray> &formats);
    void ownerGone();
    void putBackHeldClip();

    platform::ClipboardManager &m_manager;
    Monitor &m_monitor;
    Store &m_store;
};
