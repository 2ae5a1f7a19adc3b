#include "HotKey.h"

#include "core/Log.h"
#include "platform/HotKeyService.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The actions of the live hot keys, by id.
QHash<quint32, HotKey::Action> &handlers()
{
    static QHash<quint32, HotKey::Action> table;
    return table;
}

// The service keeps one handler, the same for every key; handing it over with each
// registration also covers a service installed after the first keys were made.
void installHandler(platform::HotKeyService &service)
{
    service.setPressHandler([](int id) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [id] {
                const auto action = handlers().constFind(quint32(id));
                if (action != handlers().cend() && *action)
                    (*action)();
            },
            Qt::QueuedConnection);
    });
}

} // namespace

HotKey::HotKey(quint32 id, const KeyCombo &combo, Action action) : m_id(id)
{
    handlers().insert(id, std::move(action));
    // Without a service (a Wayland session whose compositor binds the keys to the command
    // line's verbs) there is nothing to register: the start-up log already said so once.
    platform::HotKeyService *service = platform::services().hotKeys;
    if (!service)
        return;
    installHandler(*service);
    quint64 handle = 0;
    const int status = service->registerHotKey(quint32(combo.keyCode), quint32(combo.modifiers), int(id), handle);
    if (status == 0)
        m_handle = handle;
    else
        Log::write(u"hotkey " + QString::number(id) + u" not registered (" + QString::number(status) + u')');
}

HotKey::~HotKey()
{
    if (m_handle) {
        if (platform::HotKeyService *service = platform::services().hotKeys)
            service->unregisterHotKey(*m_handle);
    }
    handlers().remove(m_id);
}
