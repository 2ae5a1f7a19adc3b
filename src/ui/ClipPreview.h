#pragma once

#include "store/Clip.h"

#include <QMimeData>
#include <QString>

#include <memory>

// How a clip reads in a one-line list row and what dragging it out hands over. Shared by
// the island and the Library.
namespace ClipPreview {

// The most characters line() gives: more than any row shows, and shaping a text of
// megabytes to elide it is what a row must never wait for.
inline constexpr qsizetype lineLength = 2000;

// Text: the start of the text (at most lineLength characters) trimmed at both ends with every
// line break turned into a space. Files: the last part of each path, joined with ", ", at
// most lineLength characters. Images: empty (see imageCaption()).
QString line(const Clip &clip);

// Where the query's words match the line as word starts (ignoring case), for showing why a
// clip matched: (start, length) pairs in order, never overlapping. A word starts at the
// line's start or after a character that is neither a letter nor a digit.
QList<std::pair<qsizetype, qsizetype>> wordStartMatches(const QString &line, const QString &query);

// An image's grey line: its title, else "Screenshot" for a screenshot, else
// "Image <width> x <height>" (a missing size reads 0).
QString imageCaption(const Clip &clip);

// The image file of an image clip in the blob folder; empty for other clips.
QString imagePath(const Clip &clip, const QString &blobsDirectory);

// What a drag of the clip hands over: a text as text/plain, an image clip's PNG file as
// image/png, a files clip's first file as text/uri-list (what file managers take).
std::unique_ptr<QMimeData> dragData(const Clip &clip, const QString &blobsDirectory);

} // namespace ClipPreview
