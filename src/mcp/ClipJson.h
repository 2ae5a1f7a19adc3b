#pragma once

#include "store/Clip.h"

#include <QJsonObject>

#include <optional>

// How clips look to AI tools. Every text that leaves goes through the Redactor here.
namespace ClipJson {

// "text", "link", "image", "screenshot" or "files".
QString kind(const Clip &clip);

// How much of a clip's text (or text in an image) its listing entry is made from.
constexpr qsizetype previewSource = 4000;

// The clip's listing entry: id, kind, when it was copied, and blanked previews. Absent
// fields are left out, never null. Needs no more of the texts than previewSource.
QJsonObject summary(const Clip &clip);

// The JSON text sent to the tool: pretty-printed, keys sorted. Empty when it cannot be made.
QString jsonString(const QJsonObject &object);

// The image's PNG bytes for the tool: at most 1568 pixels on the longer side; the stored
// bytes themselves when the image is that small; none when they are not a PNG, or the
// smaller image cannot be encoded.
std::optional<QByteArray> downscaledPNG(const QByteArray &bytes);

} // namespace ClipJson
