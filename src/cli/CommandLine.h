#pragma once

#include "RunningInstance.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class ChangeNotifier;
}

// The command line's verbs, run in this process: those that read or change the history work
// on the store directly (several processes may use it at once); the others go to the running
// app. Output goes to the streams given, so tests run the verbs without a terminal.
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    struct Streams {
        QIODevice &in;
        QIODevice &out;
        QIODevice &err;
        bool outIsTerminal = false;
    };

    struct Services {
        // Opens the history; called once, by the first verb that needs it.
        std::function<Result<std::unique_ptr<Store>>()> openStore;
        RunningInstance *instance = nullptr;        // none: every instance verb exits 3
        platform::ChangeNotifier *notifier = nullptr; // told after every change of the history
    };

    CommandLine(Streams streams, Services services);
    ~CommandLine();

    // Whether the first argument names a verb of the command line (or "help").
    static bool isCommand(const QString &firstArgument);

    // Runs the verb the arguments start with; returns the exit status (Commands::Exit).
    int run(const QStringList &arguments);

private:
    struct Parsed;

    int usageError(const QString &usage, const QString &why);
    // Prints why on standard error; returns the status (an Error's code is its exit status).
    int fail(int status, const QString &why);
    int fail(const Error &error) { return fail(error.code, error.text); }
    Result<Store *> store();
    void changed();
    // The clip REF names: a position in the listing or an id. A malformed REF fails with
    // the usage status, a clip that is not there with the refused status.
    Result<Clip> resolve(const Parsed &parsed, const QString &ref);
    void write(const QByteArray &bytes);
    void writeText(const QString &text) { write(text.toUtf8()); }

    int list(const Parsed &parsed);
    int search(const Parsed &parsed);
    int get(const Parsed &parsed);
    int add(const Parsed &parsed);
    int pin(const Parsed &parsed);
    int unpin(const Parsed &parsed);
    int remove(const Parsed &parsed);
    int exportHistory(const Parsed &parsed);
    int importHistory(const Parsed &parsed);
    int help(const Parsed &parsed);
    int askInstance(const Parsed &parsed);

    int printClips(const QList<Clip> &clips, bool json);
    int setPinned(const Parsed &parsed, bool pinned);

    Streams m_streams;
    Services m_services;
    std::unique_ptr<Store> m_store;
};
