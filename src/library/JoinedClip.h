#pragma once

#include "store/Clip.h"

#include <QList>

// What copying several clips at once puts on the clipboard, as one clip that is not in the
// history (no id). Files clips alone: one files clip with all their files, so a file manager
// pastes them all. Otherwise one text, the clips in the order given, one per line: a text
// as it is, a files clip as its file addresses (file:///…), one per line; an image has no
// text and adds nothing.
namespace JoinedClip {

Clip of(const QList<Clip> &clips);

} // namespace JoinedClip
