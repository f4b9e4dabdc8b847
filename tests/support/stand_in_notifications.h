#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QVariantMap>

namespace drawlume::testing {

// A notification as the stand-in service received it.
struct ReceivedNotification {
  QString appName;
  QString summary;
  QString body;
  QVariantMap hints;
  unsigned id = 0;
};

// org.freedesktop.Notifications on the session bus for tests: records what it is asked to show
// and close. It answers on a thread and bus connection of its own, so a caller that blocks the
// test's main thread waiting for an answer gets one.
class StandInNotifications {
 public:
  StandInNotifications();
  ~StandInNotifications();
  StandInNotifications(const StandInNotifications&) = delete;
  StandInNotifications& operator=(const StandInNotifications&) = delete;

  // Whether the service name was taken on the bus.
  bool registered() const;
  std::vector<ReceivedNotification> shown() const;
  std::vector<unsigned> closed() const;

  class Service;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace drawlume::testing
