#pragma once

#include <functional>

namespace drawlume {

class AdSessionManager;

namespace system {
class Defaults;
}

// The rating rule: a review request is due at session counts 1, 4 and every positive multiple of
// 20, and only once the agreement is stored.
bool isRatingDue(long long sessionCount, bool agreed);

class RateUsHelper {
 public:
  // `sessions` gives the counter, creating it when it does not exist yet.
  RateUsHelper(std::function<AdSessionManager&()> sessions, system::Defaults& defaults);

  // The process's instance, on the shared counter and the user's store; created on first use.
  static RateUsHelper& shared();

  // Whether the review request is due now; writes "sessionCount for rateus - " and the count.
  bool shouldShowRateUs();

  // Opens the page where users write a review, when it can be opened; nothing otherwise.
  void openWriteReviewPage();

 private:
  std::function<AdSessionManager&()> sessions_;
  system::Defaults& defaults_;
};

}  // namespace drawlume
