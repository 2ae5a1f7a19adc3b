#include "TextReader.h"

#include "core/Graphemes.h"
#include "core/Log.h"
#include "platform/TextRecognizer.h"


TextReader::TextReader(Store &store, platform::TextRecognizer &recognizer, QObject *parent)
    : QObject(parent), m_store(store), m_recognizer(recognizer)
{
}

TextReader::~TextReader()
{
    m_stopping = true;
}

bool TextReader::needsReading(const Clip &clip)
{
    return clip.kind == Clip::Kind::image && !clip.ocrText && clip.imageFile;
}

void TextReader::read(const Clip &clip)
{
    if (needsReading(clip))
        queueReading(clip);
}

void TextReader::catchUp()
{
    const Result<QList<Clip>> pending = m_store.pendingOCR(catchUpLimit);
    if (!pending || pending.value().isEmpty())
        return;
    Log::write(u"reading text in " + QString::number(pending.value().size()) + u" older image(s)");
    for (const Clip &clip : pending.value())
        read(clip);
}

void TextReader::queueReading(const Clip &clip)
{
    m_queue.async([this, clip] {
        if (m_stopping)
            return;
        const QString text = recognize(clip);
        // Stored also when empty, so the clip counts as read: a file that cannot be read (a
        // link to a device, a FIFO, one too large) is tried once, not at every launch. On a
        // database error it stays unread and a later launch catches it up.
        (void)m_store.setOCRText(clip.id, text);
        if (!text.isEmpty())
            Log::write(u"read " + QString::number(graphemeCount(text)) + u" chars of text in " + clip.summary());
        Clip read = clip;
        read.ocrText = text;
        QMetaObject::invokeMethod(
            this,
            [this, read] {
                if (m_onRead)
                    m_onRead(read);
            },
            Qt::QueuedConnection);
    });
}

QString TextReader::recognize(const Clip &clip)
{
    const Result<QByteArray> bytes = m_store.imageBytes(clip);
    if (!bytes) {
        Log::write(u"text reading failed: could not read the image file of " + clip.summary() + u": " +
                   bytes.error().text);
        return {};
    }
    const Result<platform::Recognition> recognition = m_recognizer.recognize(bytes.value());
    if (!recognition) {
        if (recognition.error().code != platform::TextRecognizer::notAnImage)
            Log::write(u"text reading failed: " + recognition.error().text);
        return {};
    }
    return (recognition.value().lines + recognition.value().qrPayloads).join(u'\n');
}
