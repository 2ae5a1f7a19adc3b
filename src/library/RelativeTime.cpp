/*
 * Picks the phrase by testing the span in seconds against rising limits. The first limit it stays
 * under decides, so the tests must keep their order.
 */
#include "RelativeTime.h"

#include <QCoreApplication>

namespace RelativeTime {

QString since(const QDateTime &moment, const QDateTime &now)
{
    const qint64 seconds = moment.secsTo(now);
    constexpr qint64 minute = 60, hour = 60 * minute, day = 24 * hour;
    // The number of whole units in the span, in the words for that unit.
    const auto ago = [seconds](const char *text, qint64 unit) {
        // Division drops the remainder: 7199 seconds in hours gives 1, so "1 hour ago" lasts until
        // the second hour is complete.
        return QCoreApplication::translate("RelativeTime", text, nullptr, int(seconds / unit));
    };
    // A negative span, from a moment after now, ends here too.
    if (seconds < minute)
        return QCoreApplication::translate("RelativeTime", "just now");
    if (seconds < hour)
        return ago(QT_TRANSLATE_N_NOOP("RelativeTime", "%n minute(s) ago"), minute);
    if (seconds < day)
        return ago(QT_TRANSLATE_N_NOOP("RelativeTime", "%n hour(s) ago"), hour);
    if (seconds < 2 * day)
        return QCoreApplication::translate("RelativeTime", "yesterday");
    if (seconds < 7 * day)
        return ago(QT_TRANSLATE_N_NOOP("RelativeTime", "%n day(s) ago"), day);
    if (seconds < 30 * day)
        return ago(QT_TRANSLATE_N_NOOP("RelativeTime", "%n week(s) ago"), 7 * day);
    // Months count as 30 days, so 364 days reads as 12 months.
    if (seconds < 365 * day)
        return ago(QT_TRANSLATE_N_NOOP("RelativeTime", "%n month(s) ago"), 30 * day);
    return ago(QT_TRANSLATE_N_NOOP("RelativeTime", "%n year(s) ago"), 365 * day);
}

} // namespace RelativeTime
