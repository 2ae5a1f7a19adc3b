#pragma once

#include "platform/ChangeNotifier.h"

#include <QObject>

// The "history changed" signal on the session bus: path /net/brindlecove/snipwell,
// interface net.brindlecove.snipwell, member changed. Without a session bus both
// directions quietly do nothing.
class DBusChangeNotifier : public QObject, public platform::ChangeNotifier {
    Q_OBJECT
public:
    explicit DBusChangeNotifier(QObject *parent = nullptr);

    void postChanged() override;
    void setChangedHandler(std::function<void()> handler) override;

private Q_SLOTS:
    void onChanged();

private:
    std::function<void()> m_handler;
};
