/*
 * Asks the language model for a title and keywords for clips that have none, and saves the answer
 * in the store. process() and catchUp() put clip ids in m_pending, and runNext() hands them to the
 * worker one at a time. The worker asks the model and stores the result, then posts back to this
 * object's thread, which clears m_running and starts the next clip. m_pending and m_running have
 * no lock, so process() has to be called on that thread too.
 */
#include "Summarizer.h"

#include "core/Graphemes.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "platform/LanguageModel.h"

// parse() looks for the labels "Title:" and "Keywords:" asked for here, so the two must change
// together.
const QString Summarizer::instructions = QStringLiteral(
    "You label items saved from a clipboard so they are easy to find later. Reply with exactly two lines and "
    "nothing else:\nTitle: a short descriptive title of at most 6 words\nKeywords: up to 8 comma-separated search "
    "keywords not already obvious from the title");

namespace {

const QString logPrefix = QStringLiteral("language model: ");

QString trimmed(const QString &text, QStringView characters)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && characters.contains(text[begin]))
        ++begin;
    while (end > begin && characters.contains(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The text the model describes: a text clip's text, an image's text found in it.
std::optional<QString> inputText(const Clip &clip)
{
    return clip.kind == Clip::Kind::image ? clip.ocrText : clip.text;
}

} // namespace

Summarizer::Summarizer(Store &store, platform::LanguageModel &model, QObject *parent)
    : QObject(parent), m_store(store), m_model(model)
{
}

Summarizer::~Summarizer()
{
    // Set before the abort, so that a worker whose respond() is cut short already sees it, logs no
    // failure and stores nothing.
    m_stopping = true;
    m_model.abort(); // a slow model must not hold up quitting
}

bool Summarizer::enabled()
{
    return Prefs::appleIntelligence();
}

bool Summarizer::eligible(const Clip &clip)
{
    switch (clip.kind) {
    case Clip::Kind::text:
        // Counted in user-perceived characters, as everywhere else; only the first 120 are
        // looked at, so a huge text costs no more than a short one.
        return clip.text && graphemeCount(graphemePrefix(*clip.text, minimumTextLength)) >= minimumTextLength;
    case Clip::Kind::image:
        return clip.ocrText && !clip.ocrText->isEmpty();
    case Clip::Kind::files:
        return false;
    }
    return false;
}

void Summarizer::process(const Clip &clip)
{
    // Whether the model answers is asked in the background, just before each description.
    if (!enabled() || !eligible(clip) || clip.title)
        return;
    m_pending.append(clip.id);
    runNext();
}

void Summarizer::catchUp()
{
    if (!enabled())
        return;
    // The availability check and the store query run on the worker, so the caller waits for
    // neither; the clips found then travel back to this object's thread, where the queue may be
    // touched.
    m_worker.async([this] {
        if (m_stopping || !m_model.isAvailable())
            return;
        const Result<QList<Clip>> clips = m_store.pendingAI(catchUpLimit);
        if (!clips || clips.value().isEmpty())
            return;
        Log::write(logPrefix + u"describing " + QString::number(clips.value().size()) + u" older clip(s)");
        QMetaObject::invokeMethod(
            this,
            [this, clips = clips.value()] {
                for (const Clip &clip : clips) {
                    // Checked again because the preference may have been switched off while the
                    // query ran.
                    if (enabled() && eligible(clip) && !clip.title) {
                        m_pending.append(clip.id);
                        runNext();
                    }
                }
            },
            Qt::QueuedConnection);
    });
}

void Summarizer::logAvailability()
{
    m_worker.async([this] {
        Log::write(logPrefix + (m_model.isAvailable() ? u"available"_qs : u"not available on this computer"_qs));
    });
}

void Summarizer::runNext()
{
    // Starting a clip sets m_running and so ends the loop; it goes round again only past ids that
    // are skipped.
    while (!m_running && !m_pending.isEmpty()) {
        const QString id = m_pending.takeFirst();
        const Result<std::optional<Clip>> loaded = m_store.clip(id);
        // The clip is loaded afresh, since it may have been deleted or titled while its id waited.
        // This also drops an id queued twice once its first turn has stored a title.
        if (!loaded || !loaded.value() || loaded.value()->title || !inputText(*loaded.value()))
            continue;
        const Clip clip = *loaded.value();
        m_running = true;
        m_worker.async([this, clip] {
            std::optional<Description> description;
            if (!m_stopping && m_model.isAvailable()) {
                description = describe(*inputText(clip), clip.kind == Clip::Kind::image);
                if (m_stopping)
                    return; // cut short by quitting: left untitled for the next launch
                // Without an answer the clip stays untitled: the next catch-up asks again.
                if (description)
                    (void)m_store.setAI(clip.id, description->title, description->keywords); // dropped on error
            }
            // Posted even without a description: if m_running stayed set, no later clip would ever
            // start.
            QMetaObject::invokeMethod(
                this,
                [this, clip, description] {
                    if (description) {
                        Log::write(logPrefix + (description->title.isEmpty() ? u"nothing to add for "_qs : u"titled "_qs) +
                                   clip.summary());
                    }
                    m_running = false;
                    runNext();
                },
                Qt::QueuedConnection);
        });
    }
}

// No value means the model gave no reply. A reply that parse() can make nothing of still yields a
// Description, with empty fields, and that one is stored.
std::optional<Summarizer::Description> Summarizer::describe(const QString &text, bool isImage)
{
    const QString prompt =
        (isImage ? u"Text found in an image:\n"_qs : u"Clipboard text:\n"_qs) + graphemePrefix(text, inputLimit);
    const Result<QString> reply = m_model.respond(instructions, prompt);
    if (!reply) {
        // One line per cause: a model that is down fails every clip the same way.
        if (!m_stopping && !m_loggedFailures.contains(reply.error().text)) {
            m_loggedFailures.insert(reply.error().text);
            Log::write(logPrefix + u"no description (" + reply.error().text + u')');
        }
        return std::nullopt;
    }
    return parse(reply.value());
}

// Labels match in any letter case and in any order, other lines are passed over, and a repeated
// label overwrites the earlier one. The reply 'Sure!', 'title: "Tax form"', 'KEYWORDS: pdf,
// refund' gives the title 'Tax form' and the keywords 'pdf, refund'.
Summarizer::Description Summarizer::parse(const QString &reply)
{
    const QStringList lines = reply.split(u'\n', Qt::SkipEmptyParts);
    Description description;
    for (const QString &raw : lines) {
        const QString line = trimmed(raw, u" \t");
        // Used for matching alone; the texts are cut from the line itself, which keeps its
        // capitals.
        const QString lower = line.toLower();
        if (lower.startsWith(u"title:"))
            description.title = trimmed(line.mid(6), u" \t\"*");
        else if (lower.startsWith(u"keywords:"))
            description.keywords = trimmed(line.mid(9), u" \t");
    }
    // A model may answer with a bare title: '# Tax form' becomes 'Tax form'. A first line longer
    // than titleLimit is more likely prose, so it is not cut down to a title but left out.
    if (description.title.isEmpty() && !lines.isEmpty()) {
        const QString first = trimmed(lines.first(), u" \t\"*#");
        if (!first.toLower().startsWith(u"keywords:") && graphemeCount(first) <= titleLimit)
            description.title = first;
    }
    description.title = graphemePrefix(description.title, titleLimit);
    description.keywords = graphemePrefix(description.keywords, keywordsLimit);
    return description;
}
