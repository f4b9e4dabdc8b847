/*
 * Keeps a list of paths and a zero-based position that moves only when the target exists.
 */
#include "app/photo_series.h"

#include <utility>

#include <QObject>

namespace drawlume {

PhotoSeries::PhotoSeries(QStringList paths) : paths_(std::move(paths)) {}

QString PhotoSeries::current() const { return paths_.isEmpty() ? QString() : paths_[position_]; }

bool PhotoSeries::step(int steps) {
  const int target = position_ + steps;
  // With five photos, a step of 1 from position 4 gives 5 and is refused.
  if (target < 0 || target >= count()) return false;
  position_ = target;
  return true;
}

QString PhotoSeries::positionText() const {
  return QObject::tr("%1 of %2").arg(position_ + 1).arg(count());
}

}  // namespace drawlume
