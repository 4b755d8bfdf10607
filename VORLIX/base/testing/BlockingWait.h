#pragma once

// Runs a task to its end on a test's main queue and gives its result (or
// throws its exception): the queue runs until the task is done, waiting for
// blocking work and moving the virtual clocks to the next timer whenever
// nothing else is left. A task that waits for nothing that can happen fails
// the wait with an exception.

#include <functional>

#include "base/Task.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix::testing {

void runUntil(ManualMainQueue& queue, const std::function<bool()>& done);

template <class T>
T blockingWait(Task<T> task, ManualMainQueue& queue) {
  TaskHandle<T> handle = spawn(std::move(task), TaskContext(queue));
  runUntil(queue, [&handle] { return handle.isDone(); });
  return handle.result();
}

}  // namespace vorlix::testing
