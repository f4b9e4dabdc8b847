#pragma once

namespace drawlume {

// The web pages the application opens or names. Each address is kept here and nowhere else.

// The project's home page: where the application is got, named in the share text.
inline constexpr const char* kProjectPageAddress = "https://drawlume.github.io/";
// The privacy policy.
inline constexpr const char* kPrivacyPolicyAddress = "https://drawlume.github.io/privacy/";
// Where users write a review of the application.
inline constexpr const char* kWriteReviewAddress = "https://drawlume.github.io/reviews/";
// The documentation of the companion program, drawlume-cli.
inline constexpr const char* kCompanionDocumentationAddress = "https://drawlume.github.io/cli/";

}  // namespace drawlume
