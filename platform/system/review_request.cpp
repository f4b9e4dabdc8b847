/*
 * Answers a review request with one console line and nothing else.
 */
#include "platform/system/review_request.h"

#include "platform/console/console.h"

namespace drawlume::system {

void requestReview() { consoleLine("requestReview - the desktop has no in-app review prompt"); }

}  // namespace drawlume::system
