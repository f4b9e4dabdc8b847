/*
 * Registers itself as the shared consent service while it exists, notes the arguments of each
 * request in its public vectors and answers through the event loop. The recording is done before
 * the call returns, but the completion runs only once the main thread processes events, so a test
 * has to let events run before it expects an answer.
 */
#include "tests/engagement/recording_consent_service.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

namespace drawlume::testing {

namespace {

void answerLater(system::ConsentCompletion completion, std::optional<QString> error) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [completion = std::move(completion), error = std::move(error)] { completion(error); },
      Qt::QueuedConnection);
}

}  // namespace

// Installed as the shared service for the life of the test.
RecordingConsentService::RecordingConsentService() { system::ConsentService::setShared(this); }

RecordingConsentService::~RecordingConsentService() { system::ConsentService::setShared(nullptr); }

void RecordingConsentService::requestConsentInfoUpdate(
    const system::ConsentRequestParameters& parameters, system::ConsentCompletion completion) {
  updates.push_back(parameters);
  // The error is copied here, so changing updateError afterwards affects later requests, not an
  // answer already queued.
  answerLater(std::move(completion), updateError);
}

void RecordingConsentService::loadAndPresentIfRequired(QWidget* screen,
                                                       system::ConsentCompletion completion) {
  formsOffered.push_back(screen);
  answerLater(std::move(completion), std::nullopt);
}

void RecordingConsentService::presentPrivacyOptionsForm(QWidget* screen,
                                                        system::ConsentCompletion completion) {
  privacyOptionsShown.push_back(screen);
  answerLater(std::move(completion), std::nullopt);
}

}  // namespace drawlume::testing
