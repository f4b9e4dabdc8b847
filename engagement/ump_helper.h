#pragma once

#include <functional>

#include "platform/system/consent_service.h"

class QWidget;

namespace drawlume {

// The calls into the consent-management service (ConsentService::shared()).
class UMPHelper {
 public:
  // The process's instance; created on first use.
  static UMPHelper& shared();

  // Where the application's debug flag is read each time request parameters are made; until it is
  // set the flag reads false. The launch sets it to the application delegate's isDebugMode.
  void setDebugModeSource(std::function<bool()> isDebugMode);

  // The service's default parameters, plus debug settings for the European Economic Area while
  // the debug flag is set.
  system::ConsentRequestParameters makeConsentRequestParameters() const;

  // Updates the consent information and writes the outcome; presents nothing.
  void loadConsentFormOnLaunch();
  // Updates the consent information, then shows the service's form over `screen` where required.
  void presentConsentForm(QWidget* screen);

 private:
  std::function<bool()> isDebugMode_;
};

}  // namespace drawlume
