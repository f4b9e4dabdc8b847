#include "engagement/privacy_agreement.h"

#include <chrono>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "engagement/ad_session_manager.h"
#include "engagement/notification_manager.h"
#include "engagement/project_addresses.h"
#include "engagement/ump_helper.h"
#include "platform/system/address_opener.h"
#include "platform/system/defaults.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/message_dialog.h"

namespace drawlume {

namespace {

constexpr auto kAgreementDelay = std::chrono::milliseconds(500);

// Offered and not yet answered: a second check while it shows does not stack another alert. The
// alert has no escape button, so only its two buttons and closing the window close it, and all
// three clear this.
bool alertOffered = false;

bool agreed() {
  return system::Defaults::standard().boolean(QLatin1String(system::kConsentStatusAgreeKey));
}

}  // namespace

void checkPrivacyAgreement(QWidget* homeScreen) {
  const QPointer<QWidget> screen(homeScreen);
  if (agreed()) {
    AdSessionManager::shared();
    ui::runOnMainAfter(kAgreementDelay, [screen] {
      if (screen) UMPHelper::shared().presentConsentForm(screen);
    });
  } else {
    ui::runOnMainAfter(kAgreementDelay, [screen] {
      if (screen) funOpenConsentAlertController(screen);
    });
  }
}

void funOpenConsentAlertController(QWidget* homeScreen) {
  if (alertOffered) return;
  alertOffered = true;
  const QPointer<QWidget> screen(homeScreen);
  ui::showQuestionOverClosableWindow(
      homeScreen,
      {.title = QCoreApplication::translate("PrivacyAgreement", "Read Once"),
       .message = QCoreApplication::translate(
           "PrivacyAgreement", "Please review our Private Policy to agree the terms."),
       .richText = false,
       .buttons = {
           {.text = QCoreApplication::translate("PrivacyAgreement", "Agree"),
            .role = QMessageBox::AcceptRole,
            .handler =
                [screen] {
                  alertOffered = false;
                  agreeToPrivacyPolicy(screen);
                }},
           {.text = QCoreApplication::translate("PrivacyAgreement", "Privacy Policy"),
            .role = QMessageBox::AcceptRole,
            .handler = [screen] {
              alertOffered = false;
              openPrivacyPolicy();
              // Reading the policy in the browser leaves the window in the
              // foreground: the question comes back at once instead of on a return.
              if (screen) checkPrivacyAgreement(screen);
            }}}},
      // Closing the window quits unanswered; the question comes back at the next launch.
      [] { alertOffered = false; });
}

void agreeToPrivacyPolicy(QWidget* homeScreen) {
  system::Defaults& defaults = system::Defaults::standard();
  defaults.setBoolean(QLatin1String(system::kConsentStatusAgreeKey), true);
  defaults.synchronize();
  checkPrivacyAgreement(homeScreen);
  ui::runOnMain([] { NotificationManager::shared().requestNotificationAuthorization(); });
}

void openPrivacyPolicy() { system::openAddressText(QLatin1String(kPrivacyPolicyAddress)); }

}  // namespace drawlume
