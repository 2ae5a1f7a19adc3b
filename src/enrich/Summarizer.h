#pragma once

#include "core/SerialQueue.h"
#include "store/Store.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <optional>

namespace platform {
class LanguageModel;
}

// Gives long text clips, and images with text in them, a short title and search keywords
// from the local language model: one clip at a time, first queued first, in the background.
// A clip with a title (even an empty one) is done for good. Main thread only, apart from
// the model calls on its own worker.
class Summarizer : public QObject {
    Q_OBJECT
public:
    struct Description {
        QString title;
        QString keywords;
        bool operator==(const Description &) const = default;
    };

    static constexpr int minimumTextLength = 120;
    static constexpr int inputLimit = 3000;
    static constexpr int catchUpLimit = 100;
    static constexpr int titleLimit = 80;
    static constexpr int keywordsLimit = 300;
    static const QString instructions;

    Summarizer(Store &store, platform::LanguageModel &model, QObject *parent = nullptr);
    // Drops the clips still waiting and cuts short the description in progress.
    ~Summarizer() override;

    // Text clips of at least 120 characters; images in which text was found.
    static bool eligible(const Clip &clip);

    // Queues a clip that is eligible and has no title, when the user has titles on.
    void process(const Clip &clip);
    // Queues the most recently used untitled clips (at most catchUpLimit), logging how many.
    void catchUp();
    // Logs once whether the model answers ("language model: available").
    void logAvailability();

    // Asks the model (blocking: on the worker only). Any answer counts, a refusal included;
    // none when the model could not be reached or gave no answer (logged once per cause).
    std::optional<Description> describe(const QString &text, bool isImage);
    // The title and keywords in a reply.
    static Description parse(const QString &reply);

    bool isRunning() const { return m_running; }
    const QStringList &pending() const { return m_pending; }

private:
    static bool enabled();
    void runNext();

    Store &m_store;
    platform::LanguageModel &m_model;
    QStringList m_pending;
    bool m_running = false;
    std::atomic<bool> m_stopping = false;
    QSet<QString> m_loggedFailures; // worker only
    SerialQueue m_worker; // last: joined before the members its tasks use go away
};
