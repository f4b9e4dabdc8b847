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
  connect(&ui::Lifecycle::instance(), &ui::Lifecycle::willEnterForeground, this,
          &AdSessionManager::appMovedToForeground);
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
