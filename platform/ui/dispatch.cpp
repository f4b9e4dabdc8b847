#include "platform/ui/dispatch.h"

#include <utility>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>

namespace drawlume::ui {

namespace {

constexpr int kBackgroundNice = 5;

}  // namespace

void runOnMain(Task task) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void runOnMainAfter(std::chrono::milliseconds delay, Task task) {
  // The timer is started from the main thread: a timer belongs to the thread that starts it.
  runOnMain([delay, task = std::move(task)]() mutable {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
  });
}

void runInBackground(Task task) {
  QThreadPool::globalInstance()->start([task = std::move(task)] {
    // Background work yields the processor to the main thread, so the window keeps drawing while a
    // look takes both cores. On Linux each thread has its own nice value, and threads it starts
    // (image processing workers) inherit it.
    static thread_local const bool lowered = setpriority(PRIO_PROCESS, 0, kBackgroundNice) == 0;
    static_cast<void>(lowered);
    task();
  });
}

}  // namespace drawlume::ui
