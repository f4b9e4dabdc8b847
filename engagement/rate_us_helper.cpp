/*
 * Decides from the session count and the stored agreement whether to ask for a rating, and opens
 * the review page.
 */
#include "engagement/rate_us_helper.h"

#include <string>
#include <utility>

#include "engagement/ad_session_manager.h"
#include "engagement/project_addresses.h"
#include "platform/console/console.h"
#include "platform/system/address_opener.h"
#include "platform/system/defaults.h"

namespace drawlume {

bool isRatingDue(long long sessionCount, bool agreed) {
  const long long c = sessionCount;
  // The c >= 1 test keeps out 0, since 0 % 20 is also 0; shouldShowRateUs passes 0 when there is
  // no count.
  return agreed && (c == 1 || c == 4 || (c >= 1 && c % 20 == 0));
}

RateUsHelper::RateUsHelper(std::function<AdSessionManager&()> sessions, system::Defaults& defaults)
    : sessions_(std::move(sessions)), defaults_(defaults) {}

RateUsHelper& RateUsHelper::shared() {
  // The function itself is passed, not its result, so the counter is first fetched when
  // shouldShowRateUs runs.
  static auto* helper = new RateUsHelper(&AdSessionManager::shared, system::Defaults::standard());
  return *helper;
}

bool RateUsHelper::shouldShowRateUs() {
  const long long count = sessions_().sessionCount().value_or(0);
  consoleLine("sessionCount for rateus - " + std::to_string(count));
  const bool agreed = defaults_.boolean(QLatin1String(system::kConsentStatusAgreeKey));
  return isRatingDue(count, agreed);
}

void RateUsHelper::openWriteReviewPage() {
  system::openAddressText(QLatin1String(kWriteReviewAddress));
}

}  // namespace drawlume
