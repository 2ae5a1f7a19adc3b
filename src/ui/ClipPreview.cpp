/*
 * Turns a clip into the text of its row, finds the parts of that text a search matched, and builds
 * the data a drag carries. Nothing is kept between calls. Where a clip lacks what is asked for,
 * the result is empty or a fallback caption and no error is reported. dragData() gets an image's
 * path from imagePath() and reads the file during the call, up to the store's size limit.
 */
#include "ClipPreview.h"

#include "core/RegularFile.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace ClipPreview {

QString line(const Clip &clip)
{
    switch (clip.kind) {
    case Clip::Kind::text: {
        // Leading blanks first, so a text that starts with many of them still shows words.
        const QString whole = clip.text.value_or(QString());
        qsizetype start = 0;
        while (start < whole.size() && whole.at(start).isSpace())
            ++start;
        QString text = whole.mid(start, lineLength);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1); // the cut fell inside a character
        text = text.trimmed();
        // The pair goes first, so a line end of two characters gives one space: "a\r\nb" becomes
        // "a b", while replacing each character by itself would leave two spaces.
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
        return names.join(u", ").left(lineLength);
    }
    case Clip::Kind::image:
        return {};
    }
    return {};
}

QList<std::pair<qsizetype, qsizetype>> wordStartMatches(const QString &line, const QString &query)
{
    const QStringList words = query.split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts);
    QList<std::pair<qsizetype, qsizetype>> matches;
    if (words.isEmpty())
        return matches;
    for (qsizetype i = 0; i < line.size();) {
        const bool wordStart = i == 0 || !line.at(i - 1).isLetterOrNumber();
        qsizetype longest = 0;
        // A match starts only on a letter or digit, so a query word that begins with punctuation
        // matches nowhere.
        if (wordStart && line.at(i).isLetterOrNumber()) {
            // The longest matching word wins, whatever the order of the query. For "cl clip" on
            // "Clip list" both words match at 0 and (0, 4) is taken; the scan goes on at 4, past
            // the match, which keeps the pairs from overlapping.
            for (const QString &word : words) {
                if (word.size() > longest && QStringView(line).mid(i).startsWith(word, Qt::CaseInsensitive))
                    longest = word.size();
            }
        }
        if (longest > 0) {
            matches.append({i, longest});
            i += longest;
        } else {
            ++i;
        }
    }
    return matches;
}

QString imageCaption(const Clip &clip)
{
    if (clip.title && !clip.title->isEmpty())
        return *clip.title;
    if (clip.isScreenshot)
        return QCoreApplication::translate("ClipPreview", "Screenshot");
    return QCoreApplication::translate("ClipPreview", "Image %1 x %2")
        .arg(clip.imageWidth.value_or(0))
        .arg(clip.imageHeight.value_or(0));
}

QString imagePath(const Clip &clip, const QString &blobsDirectory)
{
    if (clip.kind != Clip::Kind::image || !clip.imageFile || clip.imageFile->isEmpty())
        return {};
    // Only a plain name inside the blob folder is ever read.
    return blobsDirectory + u'/' + QFileInfo(*clip.imageFile).fileName();
}

// The result is never null: if the image cannot be read, or a files clip has no paths, it is an
// object without formats.
std::unique_ptr<QMimeData> dragData(const Clip &clip, const QString &blobsDirectory)
{
    auto data = std::make_unique<QMimeData>();
    switch (clip.kind) {
    case Clip::Kind::text:
        data->setText(clip.text.value_or(QString()));
        break;
    case Clip::Kind::image:
        if (const Result<QByteArray> bytes =
                RegularFile::readInFolder(imagePath(clip, blobsDirectory), blobsDirectory, Store::maxImageBytes))
            data->setData(u"image/png"_qs, bytes.value());
        break;
    case Clip::Kind::files:
        if (const QStringList paths = clip.filePaths(); !paths.isEmpty())
            data->setUrls({QUrl::fromLocalFile(paths.first())});
        break;
    }
    return data;
}

} // namespace ClipPreview
