/*
 * Builds clips and answers questions about them from their own fields, without the database or the
 * disk. make() hashes the kind together with the content, so equal copies share a hash under
 * different ids. The helpers that read the text test the kind first, because the same field holds
 * plain text in one kind and a list of paths in another.
 */
#include "Clip.h"

#include "core/Graphemes.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUuid>

QString Clip::kindText(Kind kind)
{
    switch (kind) {
    case Kind::text:
        return QStringLiteral("text");
    case Kind::image:
        return QStringLiteral("image");
    case Kind::files:
        return QStringLiteral("files");
    }
    // Reaching this point is undefined behaviour, so a new kind needs its own case above.
    Q_UNREACHABLE();
}

// The match is exact and case-sensitive: "Text" gives none.
std::optional<Clip::Kind> Clip::kindFromText(const QString &raw)
{
    if (raw == u"text")
        return Kind::text;
    if (raw == u"image")
        return Kind::image;
    if (raw == u"files")
        return Kind::files;
    return std::nullopt;
}

Clip Clip::make(Kind kind, const std::optional<QString> &text, const std::optional<QByteArray> &rtf,
                const std::optional<QByteArray> &imageBytes, const std::optional<QSize> &imageSize,
                const std::optional<QString> &sourceBundleID, const std::optional<QString> &sourceName,
                bool isScreenshot, const QDateTime &now)
{
    // The kind goes in first, so a text clip and a files clip with the same string get different
    // hashes. Absent content is hashed as empty.
    QCryptographicHash sha(QCryptographicHash::Sha256);
    sha.addData(kindText(kind).toUtf8());
    if (kind == Kind::image)
        sha.addData(imageBytes.value_or(QByteArray()));
    else
        sha.addData(text.value_or(QString()).toUtf8());

    Clip clip;
    clip.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    clip.kind = kind;
    clip.text = text;
    clip.rtf = rtf;
    if (imageSize) {
        clip.imageWidth = imageSize->width();
        clip.imageHeight = imageSize->height();
    }
    clip.sourceBundleID = sourceBundleID;
    clip.sourceName = sourceName;
    clip.createdAt = now;
    clip.lastUsedAt = now;
    clip.hash = QString::fromLatin1(sha.result().toHex());
    clip.isScreenshot = isScreenshot;
    return clip;
}

QString Clip::summary() const
{
    switch (kind) {
    case Kind::text:
        return u"text, " + QString::number(text ? graphemeCount(*text) : 0) + u" chars";
    case Kind::image:
        return u"image " + QString::number(imageWidth.value_or(0)) + u'x' + QString::number(imageHeight.value_or(0));
    case Kind::files:
        return QString::number(filePaths().size()) + u" file(s)";
    }
    Q_UNREACHABLE();
}

QStringList Clip::filePaths() const
{
    if (kind != Kind::files || !text)
        return {};
    return text->split(u'\n', Qt::SkipEmptyParts);
}

std::optional<QString> Clip::sourceLabel() const
{
    // An empty detail counts as none, so the label never ends in a bare colon.
    if (sourceDetail && !sourceDetail->isEmpty())
        return sourceName.value_or(QStringLiteral("Velvix")) + u": " + *sourceDetail;
    return sourceName;
}

bool Clip::isLink() const
{
    if (kind != Kind::text || !text)
        return false;
    // Blanks around the address are dropped, but one inside it, such as a line break between two
    // addresses, means the text is not a single link.
    const QString trimmed = text->trimmed();
    for (const QChar c : trimmed) {
        if (c.isSpace())
            return false;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (trimmed.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

bool Clip::isFormatted() const
{
    return kind == Kind::text && ((html && !html->isEmpty()) || (rtf && !rtf->isEmpty()));
}
