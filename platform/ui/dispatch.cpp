#include "platform/ui/dispatch.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace drawlume::ui {
namespace {

// Qt hands posted events and pool work over under its own futex-based locks, which
// ThreadSanitizer cannot see inside the uninstrumented Qt libraries. In such a build each carrier
// says so itself, once it is whole: everything the queuing thread did happens before the task runs.
#if defined(__SANITIZE_THREAD__)
void announceHandOver(void* carrier) { __tsan_release(carrier); }
void acceptHandOver(void* carrier) { __tsan_acquire(carrier); }
#else
void announceHandOver(void*) {}
void acceptHandOver(void*) {}
#endif

class TaskEvent final : public QEvent {
 public:
  static Type type() {
    static const auto registered = static_cast<Type>(registerEventType());
    return registered;
  }

  explicit TaskEvent(Task task) : QEvent(type()), task_(std::move(task)) {}
  // Qt deletes an event it never delivers (its receiver gone, the program ending) without running
  // it: the task is freed here all the same, after the hand-over.
  ~TaskEvent() override { acceptHandOver(this); }

  void run() { task_(); }

 private:
  Task task_;
};

// Lives on the main thread and runs the tasks posted to it there.
class MainThreadRunner final : public QObject {
 public:
  static MainThreadRunner& instance() {
    static MainThreadRunner* const runner = [] {
      auto* made = new MainThreadRunner;
      made->moveToThread(QCoreApplication::instance()->thread());
      return made;
    }();
    return *runner;
  }

  bool event(QEvent* event) override {
    // Even the event's type was written by the queuing thread: accept the hand-over first (for any
    // other event, nothing was announced at its address and this does nothing).
    acceptHandOver(event);
    if (event->type() != TaskEvent::type()) return QObject::event(event);
    static_cast<TaskEvent*>(event)->run();
    return true;
  }
};

class PoolTask final : public QRunnable {
 public:
  explicit PoolTask(Task task) : task_(std::move(task)) {}

  void run() override {
    acceptHandOver(this);
    task_();
  }

 private:
  Task task_;
};

}  // namespace

void runOnMain(Task task) {
  // A background job that finishes while the program ends finds the application gone (it stops
  // being the instance before it waits for the pool): no main loop is left to run the task.
  if (QCoreApplication::instance() == nullptr) return;
  auto* event = new TaskEvent(std::move(task));
  announceHandOver(event);
  QCoreApplication::postEvent(&MainThreadRunner::instance(), event);
}

void runOnMainAfter(std::chrono::milliseconds delay, Task task) {
  // The timer is started from the main thread: a timer belongs to the thread that starts it.
  runOnMain([delay, task = std::move(task)]() mutable {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
  });
}

void runInBackground(Task task) {
  auto* runnable = new PoolTask(std::move(task));
  announceHandOver(runnable);
  QThreadPool::globalInstance()->start(runnable);
}

}  // namespace drawlume::ui
