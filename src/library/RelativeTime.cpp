#include "RelativeTime.h"

namespace RelativeTime {

namespace {

QString ago(qint64 count, const QString &unit)
{
    if (count == 1)
        return u"1 " + unit + u" ago";
    return QString::number(count) + u' ' + unit + u"s ago";
}

} // namespace

QString since(const QDateTime &moment, const QDateTime &now)
{
    const qint64 seconds = moment.secsTo(now);
    constexpr qint64 minute = 60, hour = 60 * minute, day = 24 * hour;
    if (seconds < minute)
        return u"just now"_qs;
    if (seconds < hour)
        return ago(seconds / minute, u"minute"_qs);
    if (seconds < day)
        return ago(seconds / hour, u"hour"_qs);
    if (seconds < 2 * day)
        return u"yesterday"_qs;
    if (seconds < 7 * day)
        return ago(seconds / day, u"day"_qs);
    if (seconds < 30 * day)
        return ago(seconds / (7 * day), u"week"_qs);
    if (seconds < 365 * day)
        return ago(seconds / (30 * day), u"month"_qs);
    return ago(seconds / (365 * day), u"year"_qs);
}

} // namespace RelativeTime
