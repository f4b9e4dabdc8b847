#pragma once

#include <QDateTime>

namespace drawlume::system {

// Where "now" comes from. The time carries its time zone: calendar arithmetic and the hour of a
// reminder are taken in it. Tests give a fixed time in a chosen zone.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};

// The system's clock in the user's local time zone.
class SystemClock final : public Clock {
 public:
  QDateTime now() const override;
  static const SystemClock& shared();
};

}  // namespace drawlume::system
