#include "Graphemes.h"

#include <QTextBoundaryFinder>

qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString graphemePrefix(const QString &text, qsizetype count)
{
    // A character is at least one UTF-16 unit: a text no longer than count units is whole.
    if (text.size() <= count)
        return text;
    // The boundary finder analyses all it is given up front, so it gets a window at the
    // start, widened only when the characters run longer than a few units each. A boundary
    // before the window's last unit does not depend on what follows the window.
    for (qsizetype window = 2 * count + 16;; window *= 2) {
        const bool whole = window >= text.size();
        const qsizetype length = whole ? text.size() : window;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), length);
        qsizetype position = 0;
        qsizetype seen = 0;
        while (seen < count && (position = finder.toNextBoundary()) > 0)
            ++seen;
        if (seen == count && (whole || position < length))
            return text.left(position);
        if (whole)
            return text;
    }
}
