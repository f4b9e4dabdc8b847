#pragma once

#include <chrono>
#include <functional>

namespace drawlume::ui {

using Task = std::function<void()>;

// The three ways screens move work between threads. Each takes ownership of the task.

// Runs `task` on the main thread after the current main-thread work, also when called there.
// Tasks queued from one thread run in the order they were queued. Once the application has gone
// (the program is ending), the task is dropped.
void runOnMain(Task task);

// Runs `task` on the main thread once `delay` has passed; may be called from any thread.
void runOnMainAfter(std::chrono::milliseconds delay, Task task);

// Runs `task` on the shared background pool.
void runInBackground(Task task);

}  // namespace drawlume::ui
