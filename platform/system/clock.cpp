/*
 * Supplies the current local time, read afresh on each call, through one shared object.
 */
#include "platform/system/clock.h"

namespace drawlume::system {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

const SystemClock& SystemClock::shared() {
  static const SystemClock clock;
  return clock;
}

}  // namespace drawlume::system
