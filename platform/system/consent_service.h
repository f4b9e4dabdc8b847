#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace drawlume::system {

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
};

// What a consent information update is asked with.
struct ConsentRequestParameters {
  std::optional<ConsentDebugSettings> debugSettings;
};

enum class PrivacyOptionsRequirementStatus { NotYetDetermined, Required, NotRequired };

// Completions get the error, none on success.
using ConsentCompletion = std::function<void(const std::optional<QString>& error)>;

// The consent-management service. Completions run on the main thread, after the call returned.
class ConsentService {
 public:
  virtual ~ConsentService() = default;

  virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                        ConsentCompletion completion) = 0;
  // Shows the consent form over `screen` when the service judges consent required.
  virtual void loadAndPresentIfRequired(QWidget* screen, ConsentCompletion completion) = 0;
  virtual void presentPrivacyOptionsForm(QWidget* screen, ConsentCompletion completion) = 0;
  virtual PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const = 0;

  // The service in use: the stand-alone one unless replaced (tests). Main thread only.
  static ConsentService& shared();
  // Replaces the shared service; none restores the stand-alone one. The caller keeps ownership.
  static void setShared(ConsentService* service);
};

// The service of a program that gathers no consent of its own: every update and form load
// finishes without error, no form is ever required, privacy options are not required.
class StandaloneConsentService final : public ConsentService {
 public:
  void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                ConsentCompletion completion) override;
  void loadAndPresentIfRequired(QWidget* screen, ConsentCompletion completion) override;
  void presentPrivacyOptionsForm(QWidget* screen, ConsentCompletion completion) override;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override;
};

}  // namespace drawlume::system
