#pragma once

#include <optional>

#include <QObject>

namespace drawlume {

namespace system {
class Defaults;
}

// Counts the sessions of a user who has agreed to the privacy policy: the launch (construction)
// and every return to the foreground. Each count is written through to the store at once.
class AdSessionManager : public QObject {
  Q_OBJECT

 public:
  // Loads the count, observes the returns to the foreground and counts the launch.
  explicit AdSessionManager(system::Defaults& defaults);

  // The process's instance, on the user's store; created on first use, which counts the launch.
  static AdSessionManager& shared();
  // Whether shared() has created the instance yet.
  static bool sharedExists();

  // The count; absent only while the instance is being constructed.
  std::optional<long long> sessionCount() const { return sessionCount_; }

  // Counts one session while the agreement is stored; writes "sessionCount - " and the count.
  void incrementSessionCount();
  void appMovedToForeground();

 private:
  system::Defaults& defaults_;
  std::optional<long long> sessionCount_;
};

}  // namespace drawlume
