#pragma once

#include <QDBusConnection>
#include <QObject>

namespace drawlume::system {

// The delivery agent's object on the session bus. Both methods make the agent look at the store
// again at once: Reschedule after requests were added, Quit after they were removed (the agent
// then finds nothing pending and exits).
class AgentControl : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "io.github.drawlume.Drawlume.Reminders")

 public slots:
  void Quit();
  void Reschedule();

 signals:
  void lookAgain();
};

// The application's side: whether an agent owns the well-known name, and a one-way call of one of
// its methods.
bool deliveryAgentRunning(const QDBusConnection& bus);
void callDeliveryAgent(const QDBusConnection& bus, const char* method);

// Whether this program's main offers the agent mode, so the program can be started as the agent.
bool programDeliversReminders();
void setProgramDeliversReminders();

}  // namespace drawlume::system
