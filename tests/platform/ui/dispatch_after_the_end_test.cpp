// Background work that finishes while the program ends: the application is gone, and what it
// hands to the main thread has nowhere to run. A program of its own, since the other tests share
// one application for their whole run.
#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/ui/dispatch.h"

namespace drawlume::ui {
namespace {

TEST(RunOnMainAfterTheEnd, ATaskHandedOverOnceTheApplicationHasGoneIsDropped) {
  std::atomic<bool> handedOver = false;
  std::atomic<bool> ran = false;
  {
    int argc = 1;
    char name[] = "dispatch_after_the_end_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    // The application waits for the pool's jobs as it ends, after it has stopped being the
    // instance: the job hands its task over in between, as a job finishing at exit does.
    runInBackground([&] {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (QCoreApplication::instance() != nullptr && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
      }
      runOnMain([&] { ran = true; });
      handedOver = true;
    });
  }
  EXPECT_TRUE(handedOver);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace drawlume::ui
