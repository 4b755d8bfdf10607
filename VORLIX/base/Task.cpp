/*
 * Suspends a sleeping task until its timer fires or its context is cancelled; whichever comes
 * first disarms the other, so the task is resumed once.
 */
#include "base/Task.h"

namespace vorlix {

void Sleep::suspend(detail::TaskFrame& frame, std::coroutine_handle<> handle) {
  MainQueue& queue = frame.context->queue;
  TaskContext context(frame.context);
  if (context.isCancelled()) {
    queue.post([handle] { detail::resumeTask(handle); });
    return;
  }
  timer_ = queue.postAfter(duration_, [this, handle] {
    // Done before resuming, which may destroy this Sleep.
    cancellation_.reset();
    slept_ = true;
    detail::resumeTask(handle);
  });
  cancellation_ = context.onCancel([this, handle, &queue] {
    queue.cancel(timer_);
    queue.post([handle] { detail::resumeTask(handle); });
  });
}

}  // namespace vorlix
