/*
 * Turns a clip into display text, the path of its image file, or mime data for a drag. The
 * functions keep no state and report missing content as empty results, not errors. dragData gets
 * its image bytes through imagePath, so a drag reads from the blob folder under the same file name
 * rule.
 */
#include "ClipPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace ClipPreview {

QString line(const Clip &clip)
{
    switch (clip.kind) {
    case Clip::Kind::text: {
        QString text = clip.text.value_or(QString()).trimmed();
        // Pairs go first, so "a\r\nb" becomes "a b"; replacing the two characters one by one would
        // leave two spaces.
        text.replace(u"\r\n"_qs, u" "_qs);
        for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
            text.replace(lineBreak, u' ');
        return text;
    }
    case Clip::Kind::files: {
        QStringList names;
        for (const QString &path : clip.filePaths()) {
            // A folder copied as "/home/u/photos/" is named by its last part too.
            QString trimmed = path;
            while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
                trimmed.chop(1);
            names.append(QFileInfo(trimmed).fileName());
        }
        return names.join(u", ");
    }
    case Clip::Kind::image:
        return {};
    }
    return {};
}

QString imageCaption(const Clip &clip)
{
    // An empty title counts as none and falls through to the wording below, where an unknown width
    // or height shows as 0.
    if (clip.title && !clip.title->isEmpty())
        return *clip.title;
    if (clip.isScreenshot)
        return u"Screenshot"_qs;
    return u"Image " + QString::number(clip.imageWidth.value_or(0)) + u" x " +
           QString::number(clip.imageHeight.value_or(0));
}

QString imagePath(const Clip &clip, const QString &blobsDirectory)
{
    if (clip.kind != Clip::Kind::image || !clip.imageFile || clip.imageFile->isEmpty())
        return {};
    // Only a plain name inside the blob folder is ever read.
    return blobsDirectory + u'/' + QFileInfo(*clip.imageFile).fileName();
}

std::unique_ptr<QMimeData> dragData(const Clip &clip, const QString &blobsDirectory)
{
    auto data = std::make_unique<QMimeData>();
    switch (clip.kind) {
    case Clip::Kind::text:
        data->setText(clip.text.value_or(QString()));
        break;
    case Clip::Kind::image:
        // With an empty path or an unreadable file the open fails, and the caller gets mime data
        // that is empty but not null.
        if (QFile file(imagePath(clip, blobsDirectory)); file.open(QIODevice::ReadOnly))
            data->setData(u"image/png"_qs, file.readAll());
        break;
    case Clip::Kind::files:
        if (const QStringList paths = clip.filePaths(); !paths.isEmpty())
            data->setUrls({QUrl::fromLocalFile(paths.first())});
        break;
    }
    return data;
}

} // namespace ClipPreview
