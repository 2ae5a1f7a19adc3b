/*
 * Opens a release page in the browser on request and remembers when it did. The feed string
 * decides whether a check can start, while the setting and the time live in the shared Defaults.
 */
#include "FeedUpdater.h"

#include "core/Defaults.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

const QString automaticKey = QStringLiteral("updatesAutomatically");
const QString lastCheckKey = QStringLiteral("updatesLastCheck");

} // namespace

FeedUpdater::FeedUpdater() : FeedUpdater(QStringLiteral(SNIPWELL_UPDATE_FEED)) {}

FeedUpdater::FeedUpdater(QString feed) : m_feed(std::move(feed)) {}

bool FeedUpdater::automaticallyChecks() const
{
    return Defaults::shared().value(automaticKey).toBool();
}

void FeedUpdater::setAutomaticallyChecks(bool on)
{
    Defaults::shared().setValue(automaticKey, on);
}

bool FeedUpdater::canCheckForUpdates() const
{
    return !m_feed.isEmpty();
}

std::optional<QDateTime> FeedUpdater::lastCheck() const
{
    const QDateTime last = QDateTime::fromString(Defaults::shared().value(lastCheckKey).toString(), Qt::ISODate);
    // A missing or unreadable stored time parses to an invalid date and counts as no check.
    return last.isValid() ? std::optional(last) : std::nullopt;
}

void FeedUpdater::checkForUpdates()
{
    if (!canCheckForUpdates())
        return;
    QDesktopServices::openUrl(QUrl(m_feed));
    // Written in the ISO form that lastCheck() parses, in UTC.
    Defaults::shared().setValue(lastCheckKey, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
}
