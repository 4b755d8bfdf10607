/*
 * Collects jobs from any thread under a mutex and runs them in posting order on the thread that
 * calls runPending.
 */
#include "renderer/generic/MainJobQueue.h"

namespace nimbrel::renderer::generic {

void MainJobQueue::runPending() noexcept {
  std::vector<std::pair<void (*)(void*), void*>> now;
  {
    const std::lock_guard lock(mutex_);
    // Jobs run outside the lock: one that posts would otherwise wait on the mutex its own thread
    // holds.
    now.swap(jobs_);
  }
  for (const auto& [job, data] : now) job(data);
}

bool MainJobQueue::empty() noexcept {
  const std::lock_guard lock(mutex_);
  return jobs_.empty();
}

void MainJobQueue::post(void* self, void (*job)(void*), void* data) noexcept {
  auto& queue = *static_cast<MainJobQueue*>(self);
  const std::lock_guard lock(queue.mutex_);
  queue.jobs_.emplace_back(job, data);
}

}  // namespace nimbrel::renderer::generic
