#pragma once

class QWidget;

namespace drawlume {

// The privacy-policy agreement that the home screen hosts. Each operation takes the home screen,
// over which the agreement alert and the consent form are shown; the delayed steps are skipped
// when the screen is gone by then.

// Agreed: makes sure the session counter exists, and shows the consent form 0.5 s later.
// Not agreed: shows the agreement alert 0.5 s later (unless it is already showing).
void checkPrivacyAgreement(QWidget* homeScreen);

// The alert "Read Once" with the buttons "Agree" and "Privacy Policy".
void funOpenConsentAlertController(QWidget* homeScreen);

// "Agree": stores the agreement at once, re-runs the check and then asks for notifications.
void agreeToPrivacyPolicy(QWidget* homeScreen);

// "Privacy Policy": opens the policy in the browser; stores nothing.
void openPrivacyPolicy();

}  // namespace drawlume
