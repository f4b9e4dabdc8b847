/*
 * Passes consent requests to ConsentService and writes their outcome to the console. Both entry
 * points build fresh parameters and begin with an information update; presentConsentForm moves on
 * to the form only from that update's callback, and not after an error.
 */
#include "engagement/ump_helper.h"

#include <string>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "platform/console/console.h"

namespace drawlume {

namespace {

std::string errorText(const std::optional<QString>& error) {
  return error ? error->toStdString() : std::string("nil");
}

}  // namespace

// Allocated once and never deleted, so the reference stays valid even during static destruction at
// exit.
UMPHelper& UMPHelper::shared() {
  static auto* helper = new UMPHelper;
  return *helper;
}

void UMPHelper::setDebugModeSource(std::function<bool()> isDebugMode) {
  isDebugMode_ = std::move(isDebugMode);
}

system::ConsentRequestParameters UMPHelper::makeConsentRequestParameters() const {
  system::ConsentRequestParameters parameters;
  // The source is tested before the call because calling an empty std::function throws.
  if (isDebugMode_ && isDebugMode_()) {
    parameters.debugSettings = system::ConsentDebugSettings{system::DebugGeography::EEA};
  }
  return parameters;
}

void UMPHelper::loadConsentFormOnLaunch() {
  system::ConsentService::shared().requestConsentInfoUpdate(
      makeConsentRequestParameters(), [](const std::optional<QString>& error) {
        consoleLine("loadConsentFormOnLaunch... - requestConsentError - " + errorText(error));
        if (error) consoleLine("Error: " + error->toStdString());
      });
}

void UMPHelper::presentConsentForm(QWidget* screen) {
  // The callback holds a QPointer, which turns null when the widget is destroyed, so a late answer
  // cannot reach a deleted screen.
  system::ConsentService::shared().requestConsentInfoUpdate(
      makeConsentRequestParameters(),
      [screen = QPointer<QWidget>(screen)](const std::optional<QString>& error) {
        if (error) {
          consoleLine("Error: " + error->toStdString());
          return;
        }
        // The screen may have closed while the service was busy; there is nothing to show over.
        if (!screen) return;
        system::ConsentService::shared().loadAndPresentIfRequired(
            screen, [](const std::optional<QString>& loadError) {
              consoleLine("presentConsentForm... - loadAndPresentError - " + errorText(loadError));
              if (loadError) consoleLine("Error: " + loadError->toStdString());
            });
      });
}

}  // namespace drawlume
