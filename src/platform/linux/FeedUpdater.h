#pragma once

#include "platform/Updater.h"

#include <QString>

// Update checks against a release page fixed at build time (SNIPWELL_UPDATE_FEED). Without
// one, which is the default, no check can start: Snipwell then comes and goes with the
// system's packages. A check opens the release page in the user's browser. The automatic
// setting is kept in the preferences.
class FeedUpdater : public platform::Updater {
public:
    // The page named at build time (none by default).
    FeedUpdater();
    explicit FeedUpdater(QString feed);

    bool automaticallyChecks() const override;
    void setAutomaticallyChecks(bool on) override;
    bool canCheckForUpdates() const override;
    std::optional<QDateTime> lastCheck() const override;
    void checkForUpdates() override;

private:
    QString m_feed;
};
