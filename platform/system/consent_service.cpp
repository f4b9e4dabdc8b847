/*
 * Hands out the consent service in use and implements the stand-alone one, which reports success
 * without asking anyone. Its three requests share one path: the completion is queued on the
 * application object and runs from the event loop.
 */
#include "platform/system/consent_service.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

namespace drawlume::system {

namespace {

ConsentService* replacement = nullptr;

// As a real service answers: later, on the main thread, never inside the call.
void completeLater(ConsentCompletion completion) {
  // Calling an empty std::function would throw later, inside the event loop, so it is dropped
  // here.
  if (!completion) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [completion = std::move(completion)] { completion(std::nullopt); }, Qt::QueuedConnection);
}

}  // namespace

ConsentService& ConsentService::shared() {
  static StandaloneConsentService standalone;
  // Decided on each call, so a reference taken before setShared still points at the earlier
  // service.
  return replacement ? *replacement : standalone;
}

void ConsentService::setShared(ConsentService* service) { replacement = service; }

void StandaloneConsentService::requestConsentInfoUpdate(const ConsentRequestParameters&,
                                                        ConsentCompletion completion) {
  completeLater(std::move(completion));
}

void StandaloneConsentService::loadAndPresentIfRequired(QWidget*, ConsentCompletion completion) {
  completeLater(std::move(completion));
}

void StandaloneConsentService::presentPrivacyOptionsForm(QWidget*, ConsentCompletion completion) {
  completeLater(std::move(completion));
}

PrivacyOptionsRequirementStatus StandaloneConsentService::privacyOptionsRequirementStatus() const {
  return PrivacyOptionsRequirementStatus::NotRequired;
}

}  // namespace drawlume::system
