#pragma once

#include <optional>

#include <QDateTime>

namespace drawlume::system {

class Clock;
class DesktopNotifier;
class NotificationStore;

// The command-line option that runs this program as the delivery agent.
inline constexpr const char* kDeliverRemindersOption = "--deliver-reminders";
// The agent's well-known name on the session bus, its object and its interface (methods Quit and
// Reschedule).
inline constexpr const char* kDeliveryAgentService = "io.github.drawlume.Drawlume.Reminders";
inline constexpr const char* kDeliveryAgentPath = "/io/github/drawlume/Drawlume/Reminders";
inline constexpr const char* kDeliveryAgentInterface = "io.github.drawlume.Drawlume.Reminders";

// For this program's main, before any application object exists: when the command line is
// `<program> --deliver-reminders`, runs the delivery agent without a window and returns its exit
// status; otherwise returns none, and from then on the notification centre starts this program
// as its agent.
std::optional<int> runDeliveryAgentIfAsked(int argc, char** argv);

// The agent's work, apart from its process: delivers every pending request whose moment has come
// and records it as delivered. Returns when the next one is due, none when nothing is pending.
std::optional<QDateTime> deliverDueRequests(NotificationStore& store, DesktopNotifier& notifier,
                                            const Clock& clock);

}  // namespace drawlume::system
