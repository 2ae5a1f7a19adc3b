/*
 * Runs pastes one at a time, so that the next clip does not replace one the target app is still to
 * read. add() queues a job; startNext() takes the oldest, writes the clipboard, notes the
 * frontmost app with its chord and starts the key timer. pressWhenKeysAreUp() sends the chord,
 * reports to the caller and waits until fetched() or notFetched() moves on. The target, chord,
 * summary and callback members belong to the one running job.
 */
#include "PasteLine.h"

#include "PasteKeys.h"
#include "Paster.h"
#include "core/Log.h"
#include "platform/KeyPoster.h"
#include "platform/Pasteboard.h"
#include "platform/Services.h"

PasteLine::PasteLine(QObject *parent) : QObject(parent)
{
    m_keyLook.setSingleShot(true);
    m_fetchWait.setSingleShot(true);
    connect(&m_keyLook, &QTimer::timeout, this, &PasteLine::pressWhenKeysAreUp);
    connect(&m_fetchWait, &QTimer::timeout, this, &PasteLine::notFetched);
}

void PasteLine::add(const Clip &clip, std::function<void()> write, Done done)
{
    // An image has no text form: PRIMARY gets nothing rather than the text of an older paste.
    const QString primaryText = clip.kind == Clip::Kind::image ? QString() : clip.text.value_or(QString());
    // Summary and PRIMARY text are fixed now, but write() waits for the job's turn, so it does not
    // disturb the paste before it.
    m_jobs.push_back({clip.summary(), primaryText, std::move(write), std::move(done)});
    // Set on every paste: tests and main() install their own clipboard.
    if (platform::Pasteboard *pasteboard = platform::services().pasteboard)
        pasteboard->setFetchedHandler([this] { fetched(); });
    if (!m_busy)
        startNext();
}

QString PasteLine::targetName() const
{
    return m_target && !m_target->name.isEmpty() ? m_target->name : u"?"_qs;
}

void PasteLine::fetched()
{
    // The clipboard can also be read while no paste waits for it; such a read must not end a job.
    if (!m_fetchWait.isActive())
        return;
    Log::write(u"pasted " + m_summary + u" into " + targetName());
    startNext();
}

void PasteLine::notFetched()
{
    // Only the log tells of this, since the caller already got report(true) when the chord was
    // sent.
    Log::write(u"pasted " + m_summary + u", but " + targetName() + u" did not read the clipboard");
    startNext();
}

void PasteLine::startNext()
{
    m_busy = false;
    // A timer left running from the last job would otherwise fire into the next one.
    m_keyLook.stop();
    m_fetchWait.stop();
    if (m_jobs.empty())
        return;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Set before write() runs, so an add() made from inside it only queues.
    m_busy = true;
    if (job.write)
        job.write();

    // Looked up at the job's turn and not in add(), since the user may have changed apps while
    // earlier pastes ran.
    const platform::Workspace *workspace = platform::services().workspace;
    m_target = workspace ? workspace->frontmostApp() : std::nullopt;
    m_chord = m_target ? PasteKeys::forApp(m_target->appId) : platform::PasteChord::ctrlV;
    m_summary = job.summary;
    m_done = std::move(job.done);
    if (!Paster::hasPermission()) {
        Log::write(u"picked " + m_summary + u": copied only (no paste permission); target " + targetName());
        // m_busy is still true, so a paste added from the callback waits for the startNext()
        // below.
        report(false);
        return startNext();
    }
    if (PasteKeys::pastesPrimary(m_chord)) {
        if (platform::Pasteboard *pasteboard = platform::services().pasteboard)
            pasteboard->writePrimary(job.primaryText);
    }
    m_waitingSince.start();
    m_keyLook.start(pressDelayMs);
}

void PasteLine::report(bool pasted)
{
    // Taken first: the caller may queue the next paste from here.
    if (Done done = std::exchange(m_done, nullptr))
        done(pasted);
}

void PasteLine::pressWhenKeysAreUp()
{
    platform::KeyPoster *poster = platform::services().keyPoster;
    const bool keyHeld = poster && poster->nonModifierKeyHeld();
    // Looks again every keyPollMs until the keys are up or keyReleaseTimeoutMs has passed since
    // the job started. Without a poster no key counts as held.
    if (keyHeld && !m_waitingSince.hasExpired(keyReleaseTimeoutMs)) {
        m_keyLook.start(keyPollMs);
        return;
    }
    // If a key is still held after the timeout, the chord is not sent at all.
    if (keyHeld || !Paster::cmdV(m_chord)) {
        Log::write(u"paste failed: " + (keyHeld ? u"a key is still held"_qs : u"the key press could not be sent"_qs) +
                   u"; " + m_summary + u" is on the clipboard; target " + targetName());
        report(false);
        return startNext();
    }
    // Reported before the wait: true means the chord was sent, not that the target has read the
    // clip.
    report(true);
    // Only a clipboard of this process can report that the target fetched the clip.
    if (!platform::services().pasteboard) {
        Log::write(u"pasted " + m_summary + u" into " + targetName());
        return startNext();
    }
    m_fetchWait.start(fetchTimeoutMs);
}
