/*
 * Checks on which thread, and in what order, the dispatch helpers run their tasks. The main thread
 * runs the tests, so handed-over tasks get their turn only when qWaitFor processes events.
 */
#include "platform/ui/dispatch.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace drawlume::ui {
namespace {

// The main thread is the one the application object belongs to, so an application must exist when
// this is called.
bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

TEST(RunOnMain, RunsAfterTheCurrentWorkAndInOrderFromAnotherThread) {
  std::vector<int> order;
  runOnMain([&] { order.push_back(1); });
  order.push_back(0);  // still the caller's turn
  std::thread worker([&] {
    for (int i = 2; i <= 50; ++i) {
      runOnMain([&order, i] {
        EXPECT_TRUE(onMainThread());
        order.push_back(i);
      });
    }
  });
  // Main-thread tasks cannot run while this thread is blocked here, so all 49 are queued before
  // the wait begins. The vector is only touched on the main thread and needs no lock.
  worker.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 51; }));
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(RunOnMainAfter, WaitsAtLeastTheDelayAndRunsOnTheMainThread) {
  bool ran = false;
  bool mainThread = false;
  QElapsedTimer clock;
  // Started before the delay is requested, so the measured time cannot come out shorter than the
  // delay itself.
  clock.start();
  qint64 elapsed = 0;
  std::thread worker([&] {
    runOnMainAfter(std::chrono::milliseconds(50), [&] {
      elapsed = clock.elapsed();
      mainThread = onMainThread();
      ran = true;
    });
  });
  worker.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }));
  EXPECT_GE(elapsed, 50);
  EXPECT_TRUE(mainThread);
}

TEST(RunInBackground, RunsOffTheMainThread) {
  // Atomic, unlike the plain flags above, because the background thread writes it while the main
  // thread polls.
  std::atomic<int> state{0};  // 0 waiting, 1 main thread, 2 background
  runInBackground([&] { state = onMainThread() ? 1 : 2; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return state != 0; }));
  EXPECT_EQ(state, 2);
}

}  // namespace
}  // namespace drawlume::ui
