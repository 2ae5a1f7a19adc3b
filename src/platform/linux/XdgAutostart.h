#pragma once

#include "platform/LoginItem.h"

#include <QString>

// Starting Snipwell at login the freedesktop way: an autostart entry
// $XDG_CONFIG_HOME/autostart/net.brindlecove.snipwell.desktop that runs the executable. The
// entry is written whole or not at all. Status: enabled while the entry names an executable
// that exists, not found when that executable is gone, not registered without an entry.
class XdgAutostart : public platform::LoginItem {
public:
    // For the executable at that path (the running one: its real path, links resolved).
    explicit XdgAutostart(QString executable);

    static QString entryPath();
    // The path quoted as the Exec key wants it.
    static QString execValue(const QString &executable);

    Status status() const override;
    Result<void> setEnabled(bool enabled) override;

private:
    QString m_executable;
};
