#include "TextReader.h"

#include "core/Graphemes.h"
#include "core/Log.h"
#include "platform/TextRecognizer.h"

#include <QFile>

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
    const QString file = m_store.imagePath(clip).value_or(QString());
    m_queue.async([this, clip, file] {
        if (m_stopping)
            return;
        const QString text = recognize(file);
        // Stored also when empty, so the clip counts as read. On a database error it stays
        // unread and a later launch catches it up.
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

QString TextReader::recognize(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Result<platform::Recognition> recognition = m_recognizer.recognize(file.readAll());
    if (!recognition) {
        if (recognition.error().code != platform::TextRecognizer::notAnImage)
            Log::write(u"text reading failed: " + recognition.error().text);
        return {};
    }
    return (recognition.value().lines + recognition.value().qrPayloads).join(u'\n');
}
