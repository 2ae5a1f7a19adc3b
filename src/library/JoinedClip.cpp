/*
 * Flattens clips into lines and joins these into one clip, of kind files only when every clip
 * given is.
 */
#include "JoinedClip.h"

#include <QUrl>

namespace JoinedClip {

Clip of(const QList<Clip> &clips)
{
    // std::all_of is true for an empty list, so the extra test makes no clips give an empty text
    // clip, not a files clip.
    const bool onlyFiles =
        !clips.isEmpty() && std::all_of(clips.cbegin(), clips.cend(), [](const Clip &clip) { return clip.kind == Clip::Kind::files; });
    QStringList lines;
    for (const Clip &clip : clips) {
        switch (clip.kind) {
        case Clip::Kind::text:
            lines.append(clip.text.value_or(QString()));
            break;
        case Clip::Kind::files:
            for (const QString &path : clip.filePaths())
                lines.append(onlyFiles ? path : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
            break;
        case Clip::Kind::image:
            break;
        }
    }
    Clip joined;
    joined.kind = onlyFiles ? Clip::Kind::files : Clip::Kind::text;
    joined.text = lines.join(u'\n');
    return joined;
}

} // namespace JoinedClip
