/*
 * Records whether this program delivers reminders, and finds and calls the delivery agent over
 * D-Bus. Quit and Reschedule emit the same signal, which does not say which call arrived.
 */
#include "platform/system/agent_control.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/system/delivery_agent.h"

namespace drawlume::system {

namespace {

bool offersAgentMode = false;

}  // namespace

bool programDeliversReminders() { return offersAgentMode; }

void setProgramDeliversReminders() { offersAgentMode = true; }

void AgentControl::Quit() { emit lookAgain(); }

void AgentControl::Reschedule() { emit lookAgain(); }

bool deliveryAgentRunning(const QDBusConnection& bus) {
  const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
  // A failed query yields false, the same as no agent.
  return daemon && daemon->isServiceRegistered(QLatin1String(kDeliveryAgentService)).value();
}

void callDeliveryAgent(const QDBusConnection& bus, const char* method) {
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QLatin1String(kDeliveryAgentService), QLatin1String(kDeliveryAgentPath),
      QLatin1String(kDeliveryAgentInterface), QLatin1String(method));
  // Without this, the bus could start an agent just to receive the call.
  call.setAutoStartService(false);
  // Sends without waiting for a reply.
  QDBusConnection(bus).send(call);
}

}  // namespace drawlume::system
