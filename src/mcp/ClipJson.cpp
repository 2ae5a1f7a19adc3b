/*
 * Builds the JSON entry that describes one clip and the PNG that carries an image's pixels. The
 * entry starts with fields common to all kinds, then adds those of the clip's own kind. Titles,
 * names, previews and paths pass through the Redactor on their way in, so a new text field needs
 * the same step.
 */
#include "ClipJson.h"

#include "Redactor.h"
#include "core/Graphemes.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

constexpr qsizetype previewLength = 200;
constexpr int largestImageSide = 1568;

// Names (app, pane, project) are blanked word by word: judged as bare secrets whole,
// ordinary project names such as "api-v2-2025" would be blanked.
void insertIfPresent(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    // An empty value counts as absent, so the key is left out.
    if (value && !value->isEmpty())
        object.insert(key, Redactor::redactName(*value));
}

} // namespace

namespace ClipJson {

QString kind(const Clip &clip)
{
    switch (clip.kind) {
    case Clip::Kind::text:
        return clip.isLink() ? QStringLiteral("link") : QStringLiteral("text");
    case Clip::Kind::image:
        return clip.isScreenshot ? QStringLiteral("screenshot") : QStringLiteral("image");
    case Clip::Kind::files:
        return QStringLiteral("files");
    }
    Q_UNREACHABLE();
}

QJsonObject summary(const Clip &clip)
{
    QJsonObject object{
        {QStringLiteral("id"), clip.id},
        {QStringLiteral("kind"), kind(clip)},
        {QStringLiteral("copied"), clip.lastUsedAt.toUTC().toString(Qt::ISODate)},
    };
    // A title is written from the clip's content, so it can be a secret on its own.
    if (clip.title && !clip.title->isEmpty())
        object.insert(QStringLiteral("title"), Redactor::redact(*clip.title));
    if (clip.sourceName)
        object.insert(QStringLiteral("app"), Redactor::redactName(*clip.sourceName));
    if (clip.pinned)
        object.insert(QStringLiteral("pinned"), true);
    if (clip.fromMCP)
        object.insert(QStringLiteral("saved_by_ai_tool"), true);
    insertIfPresent(object, QStringLiteral("velvix_pane"), clip.sourceDetail);
    insertIfPresent(object, QStringLiteral("project"), clip.project);

    switch (clip.kind) {
    case Clip::Kind::text: {
        // The first cut bounds the Redactor's work. Blanking comes before the cut to 200, because
        // a secret split by that cut might no longer be recognised.
        const QString preview = Redactor::redact(graphemePrefix(clip.text.value_or(QString()), previewSource));
        const QString cut = graphemePrefix(preview, previewLength);
        // Dots appear only when something was cut: a preview of exactly 200 characters goes out
        // unchanged.
        object.insert(QStringLiteral("preview"), cut.size() < preview.size() ? QString(cut + u"...") : preview);
        break;
    }
    case Clip::Kind::image:
        // A dimension that is not known is written as 0.
        object.insert(QStringLiteral("size"), QString(QString::number(clip.imageWidth.value_or(0)) + u'x' +
                                                          QString::number(clip.imageHeight.value_or(0))));
        if (clip.ocrText && !clip.ocrText->isEmpty()) {
            const QString read = Redactor::redact(graphemePrefix(*clip.ocrText, previewSource));
            // Follows the same order as the text preview, but a cut here is not marked with dots.
            object.insert(QStringLiteral("text_in_image"), graphemePrefix(read, previewLength));
        }
        break;
    case Clip::Kind::files: {
        QJsonArray files;
        for (const QString &path : clip.filePaths())
            files.append(Redactor::redactPath(path));
        object.insert(QStringLiteral("files"), files);
        break;
    }
    }
    return object;
}

QString jsonString(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted; Qt never escapes forward slashes.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

std::optional<QByteArray> downscaledPNG(const QByteArray &bytes)
{
    QBuffer source;
    source.setData(bytes);
    // Whatever the file holds goes out labelled as a PNG: only a PNG does.
    QImageReader reader(&source, "png");
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    // Covers bytes that are not a PNG, damaged ones and images above the reader's allocation
    // limit.
    if (image.isNull())
        return std::nullopt;
    const int longer = std::max(image.width(), image.height());
    // Small images skip the second encoding, but only after decoding has proved them readable.
    if (longer <= largestImageSide)
        return bytes;

    // For 3136 x 1000 the scale is 0.5, giving 1568 x 500.
    const double scale = double(largestImageSide) / double(longer);
    const int width = int(std::lround(image.width() * scale));
    const int height = int(std::lround(image.height() * scale));
    // Both sides were already computed from one scale, so the aspect ratio needs no further care
    // here.
    const QImage scaled = image.convertToFormat(QImage::Format_RGBA8888)
                              .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer target(&png);
    // A very thin image can round to a side of 0 (10000 x 2 gives 1568 x 0); scaling then yields a
    // null image and the caller gets none.
    if (scaled.isNull() || !target.open(QIODevice::WriteOnly) || !scaled.save(&target, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace ClipJson
