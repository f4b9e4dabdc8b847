#pragma once

#include <vector>

#include "platform/system/consent_service.h"

namespace drawlume::testing {

// A consent service for tests: answers like the stand-alone one (later, on the main thread) with
// a chosen error, reports a chosen privacy-options status, and records every request.
class RecordingConsentService final : public system::ConsentService {
 public:
  RecordingConsentService();
  ~RecordingConsentService() override;

  void requestConsentInfoUpdate(const system::ConsentRequestParameters& parameters,
                                system::ConsentCompletion completion) override;
  void loadAndPresentIfRequired(QWidget* screen, system::ConsentCompletion completion) override;
  void presentPrivacyOptionsForm(QWidget* screen, system::ConsentCompletion completion) override;
  system::PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override {
    return status;
  }

  system::PrivacyOptionsRequirementStatus status =
      system::PrivacyOptionsRequirementStatus::NotRequired;
  std::optional<QString> updateError;
  std::vector<system::ConsentRequestParameters> updates;
  std::vector<QWidget*> formsOffered;
  std::vector<QWidget*> privacyOptionsShown;
};

}  // namespace drawlume::testing
