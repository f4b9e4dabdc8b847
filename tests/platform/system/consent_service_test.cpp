#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/system/consent_service.h"

namespace drawlume::system {
namespace {

// Every operation finishes without an error, and only after the call has returned, on the main
// thread, as a service that talks to a server would.
TEST(StandaloneConsentService, FinishesLaterWithoutErrorAndNeverRequiresAForm) {
  StandaloneConsentService service;
  EXPECT_EQ(service.privacyOptionsRequirementStatus(),
            PrivacyOptionsRequirementStatus::NotRequired);
  int finished = 0;
  const auto completion = [&finished](const std::optional<QString>& error) {
    EXPECT_FALSE(error);
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    ++finished;
  };
  service.requestConsentInfoUpdate({.debugSettings = ConsentDebugSettings{DebugGeography::EEA}},
                                   completion);
  service.loadAndPresentIfRequired(nullptr, completion);
  service.presentPrivacyOptionsForm(nullptr, completion);
  EXPECT_EQ(finished, 0) << "completions never run inside the call";
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 3; }));
}

TEST(ConsentService, SharedIsTheStandaloneServiceUnlessReplaced) {
  EXPECT_NE(dynamic_cast<StandaloneConsentService*>(&ConsentService::shared()), nullptr);
  StandaloneConsentService replacement;
  ConsentService::setShared(&replacement);
  EXPECT_EQ(&ConsentService::shared(), &replacement);
  ConsentService::setShared(nullptr);
  EXPECT_NE(&ConsentService::shared(), &replacement);
}

}  // namespace
}  // namespace drawlume::system
