/*
 * Words clips and result counts for screen readers. A clip's description is put together from
 * short translated parts, leaving out those it has nothing for, and announce() sets a text on the
 * widget that holds the focus and signals the change.
 */
#include "ClipAccessibility.h"

#include "ClipPreview.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

namespace ClipAccessibility {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ClipAccessibility", text);
}

QString kindName(const Clip &clip)
{
    switch (clip.kind) {
    case Clip::Kind::image:
        return clip.isScreenshot ? tr("screenshot") : tr("image");
    case Clip::Kind::files:
        return clip.filePaths().size() == 1 ? tr("file") : tr("%1 files").arg(clip.filePaths().size());
    case Clip::Kind::text:
        break;
    }
    return clip.isLink() ? tr("link") : tr("text");
}

QString spoken(const Clip &clip)
{
    if (clip.title && !clip.title->trimmed().isEmpty())
        return clip.title->trimmed();
    if (clip.kind == Clip::Kind::image)
        return ClipPreview::imageCaption(clip);
    const QString line = ClipPreview::line(clip);
    // Trimmed after the cut so that no space stands before the ellipsis; a line of exactly
    // spokenLength stays whole.
    return line.size() > spokenLength ? line.left(spokenLength).trimmed() + u'\u2026' : line;
}

} // namespace

QString describe(const Clip &clip, int position)
{
    // Position and kind are always present, the rest only when known: a pinned link in third place
    // may read "3, link, Example page, from Editor, pinned".
    QStringList parts{QString::number(position), kindName(clip)};
    if (const QString text = spoken(clip); !text.isEmpty())
        parts.append(text);
    if (const std::optional<QString> source = clip.sourceLabel(); source && !source->isEmpty())
        parts.append(tr("from %1").arg(*source));
    if (clip.pinned)
        parts.append(tr("pinned"));
    return parts.join(u", ");
}

QString countText(int count, bool searching)
{
    if (count == 0)
        return searching ? tr("No clips match") : tr("No clips");
    if (count == 1)
        return searching ? tr("1 clip matches") : tr("1 clip");
    return (searching ? tr("%1 clips match") : tr("%1 clips")).arg(count);
}

void announce(QWidget *focusHolder, const QString &text)
{
    // A text equal to the current description raises no event, so repeated calls stay silent.
    if (!focusHolder || focusHolder->accessibleDescription() == text)
        return;
    focusHolder->setAccessibleDescription(text);
    QAccessibleEvent event(focusHolder, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace ClipAccessibility
