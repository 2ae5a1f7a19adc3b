#pragma once

#include <QString>
#include <QStringList>

// The Snipwell already running in this session, as the command line reaches it: the verbs
// that need the clipboard or the keyboard are carried out there.
class RunningInstance {
public:
    struct Reply {
        enum class Status {
            done,    // carried out
            refused, // it runs but could not do it (message says why)
            absent,  // none runs (or the bus name is held by something that is not Snipwell; message says)
        };
        Status status = Status::done;
        QString message;
    };

    virtual ~RunningInstance() = default;

    // Hands the verb and its arguments to the running app and waits for its answer.
    virtual Reply deliver(const QString &verb, const QStringList &arguments) = 0;
};
