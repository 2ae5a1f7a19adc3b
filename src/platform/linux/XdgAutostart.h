#pragma once

#include "platform/LoginItem.h"

#include <QString>

// Starting Snipwell at login the freedesktop way: an autostart entry
// $XDG_CONFIG_HOME/autostart/net.brindlecove.snipwell.desktop that runs the executable. The
// entry is written whole or not at all. Status: enabled while the entry names an executable
// that exists, not found when that executable is gone or its path cannot be written in an
// entry, not registered without an entry.
class XdgAutostart : public platform::LoginItem {
public:
    // For the executable at that path (the running one: its real path, links resolved).
    explicit XdgAutostart(QString executable);

    static QString entryPath();
    // The path as the Exec key wants it: quoted, with the quoting escapes, "%" doubled, then
    // backslash, newline, tab and carriage return escaped as in any string value. An error
    // for a path that no entry can hold: not valid UTF-8, or with another control character.
    static Result<QString> execValue(const QString &executable);

    Status status() const override;
    Result<void> setEnabled(bool enabled) override;

private:
    QString m_executable;
};
