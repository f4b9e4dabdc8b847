#include "platform/ui/dispatch.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>

namespace drawlume::ui {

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
  QThreadPool::globalInstance()->start(std::move(task));
}

}  // namespace drawlume::ui
