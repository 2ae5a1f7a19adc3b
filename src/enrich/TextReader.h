#pragma once

#include "core/SerialQueue.h"
#include "store/Store.h"

#include <QObject>

#include <atomic>
#include <functional>

namespace platform {
class TextRecognizer;
}

// Reads the text and QR codes in image clips, in the background, one image at a time in
// the order asked, and stores what it found as the clip's ocrText ("" when nothing: read
// once, never again). The main thread never waits for it.
class TextReader : public QObject {
    Q_OBJECT
public:
    // The most older images one launch catches up on.
    static constexpr int catchUpLimit = 200;

    TextReader(Store &store, platform::TextRecognizer &recognizer, QObject *parent = nullptr);
    // Drops the readings still waiting and waits for the one in progress.
    ~TextReader() override;

    // Called on the main thread with each clip just read (its ocrText set), while the reader lives.
    void setOnRead(std::function<void(const Clip &)> onRead) { m_onRead = std::move(onRead); }

    // Queues the clip when it is an image with a file that was never read. Returns at once.
    void read(const Clip &clip);

    // Queues the most recently used unread images (at most catchUpLimit), logging how many.
    void catchUp();

    // Blocks until the readings queued so far are done (for tests and benchmarks).
    void waitUntilIdle() { m_queue.drain(); }

private:
    static bool needsReading(const Clip &clip);
    void queueReading(const Clip &clip);
    // The lines and QR payloads in the clip's image, one per line; "" when none or unreadable.
    QString recognize(const Clip &clip);

    Store &m_store;
    platform::TextRecognizer &m_recognizer;
    std::function<void(const Clip &)> m_onRead;
    std::atomic<bool> m_stopping = false;
    SerialQueue m_queue{SerialQueue::Priority::utility}; // last: joined before the members its tasks use go away
};
