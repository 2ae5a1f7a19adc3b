/*
 * Answers the clipboard manager's two reports through the monitor. Formats handed over are written
 * back as they came, or refused when the monitor holds no clip for them. When the owner is gone,
 * the clip the monitor still holds is looked up in the store and put back, after any read in
 * progress.
 */
#include "ClipboardKeeper.h"

#include "Monitor.h"
#include "core/Log.h"
#include "platform/ClipboardManager.h"
#include "store/Store.h"

#include <algorithm>

ClipboardKeeper::ClipboardKeeper(platform::ClipboardManager &manager, Monitor &monitor, Store &store, QObject *parent)
    : QObject(parent), m_manager(manager), m_monitor(monitor), m_store(store)
{
}

ClipboardKeeper::~ClipboardKeeper()
{
    m_manager.setHandOverHandler(nullptr);
    m_manager.setOwnerGoneHandler(nullptr);
}

void ClipboardKeeper::start()
{
    m_manager.setHandOverHandler([this](const QMap<QString, QByteArray> &formats) { return takeHandOver(formats); });
    m_manager.setOwnerGoneHandler([this] { ownerGone(); });
    if (const Result<void> started = m_manager.start(); !started)
        Log::write(u"clipboard manager: " + started.error().text);
}

bool ClipboardKeeper::takeHandOver(const QMap<QString, QByteArray> &formats)
{
    const auto marked = std::find_if(formats.keyBegin(), formats.keyEnd(),
                                     [](const QString &type) { return Monitor::skipTypes.contains(type); });
    // During a read heldClipId() says nothing about the new content yet, and one marked type among
    // many is enough to refuse the whole offer.
    if (m_monitor.isReading() || !m_monitor.heldClipId() || marked != formats.keyEnd()) {
        Log::write(u"clipboard hand-over refused: its content is not in the history"_qs);
        return false;
    }
    m_monitor.writeFormats(formats);
    Log::write(u"clipboard handed over by a quitting app: " + QStringList(formats.keys()).join(u", "));
    return true;
}

void ClipboardKeeper::ownerGone()
{
    // A copy the owner made just before it went is still being read: its outcome decides.
    if (m_monitor.isReading()) {
        // The connection ends after one signal and is not made twice, so two reports during one
        // read put back once. UniqueConnection needs a member function, not a lambda.
        connect(&m_monitor, &Monitor::changeHandled, this, &ClipboardKeeper::putBackHeldClip,
                Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection));
        return;
    }
    putBackHeldClip();
}

void ClipboardKeeper::putBackHeldClip()
{
    const std::optional<QString> id = m_monitor.heldClipId();
    if (!id) {
        Log::write(u"clipboard owner gone: nothing put back, its content is not in the history"_qs);
        return;
    }
    const Result<std::optional<Clip>> clip = m_store.clip(*id);
    // Two ways to have nothing: the lookup failed, or it worked and the store no longer has that
    // id.
    if (!clip || !clip.value()) {
        Log::write(u"clipboard owner gone: nothing put back, "_qs +
                   (clip ? u"the clip was removed"_qs : u"the history could not be read: " + clip.error().text));
        return;
    }
    m_monitor.putBack(*clip.value());
    Log::write(u"clipboard owner gone: put back " + clip.value()->summary());
}
