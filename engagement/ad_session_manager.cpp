#include "engagement/ad_session_manager.h"

#include <string>

#include "platform/console/console.h"
#include "platform/system/defaults.h"
#include "platform/ui/lifecycle.h"

namespace drawlume {

namespace {

AdSessionManager* sharedManager = nullptr;

}  // namespace

AdSessionManager::AdSessionManager(system::Defaults& defaults) : defaults_(defaults) {
  sessionCount_ = defaults_.integer(QLatin1String(system::kSessionCountKey));
  // Queued: a return is counted after every direct handler of the event has run, so the rating
  // check on the return sees the count as it stood before, whichever was connected first.
  connect(&ui::Lifecycle::instance(), &ui::Lifecycle::willEnterForeground, this,
          &AdSessionManager::appMovedToForeground, Qt::QueuedConnection);
  incrementSessionCount();
}

AdSessionManager& AdSessionManager::shared() {
  if (!sharedManager) sharedManager = new AdSessionManager(system::Defaults::standard());
  return *sharedManager;
}

bool AdSessionManager::sharedExists() { return sharedManager != nullptr; }

void AdSessionManager::incrementSessionCount() {
  if (defaults_.boolean(QLatin1String(system::kConsentStatusAgreeKey))) {
    sessionCount_ = sessionCount_.value_or(0) + 1;
    defaults_.setInteger(QLatin1String(system::kSessionCountKey), *sessionCount_);
    defaults_.synchronize();
  }
  consoleLine("sessionCount - " + std::to_string(sessionCount_.value_or(0)));
}

void AdSessionManager::appMovedToForeground() { incrementSessionCount(); }

}  // namespace drawlume
