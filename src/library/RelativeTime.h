#pragma once

#include <QDateTime>
#include <QString>

// "5 minutes ago", "yesterday", "3 weeks ago": how long ago a moment was, in the words of a
// Linux desktop's file lists. A moment in the future reads "just now".
namespace RelativeTime {

QString since(const QDateTime &moment, const QDateTime &now);

} // namespace RelativeTime
