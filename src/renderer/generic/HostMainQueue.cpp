/*
 * Pairs a job queue with an embedder's post through one reference-counted Shared. Each post stores
 * the job, then sends the embedder a runPosted call that owns a reference; whichever of the queue
 * and those calls lets go last frees Shared.
 */
#include "renderer/generic/HostMainQueue.h"

#include "base/Allocator.h"

namespace nimbrel::renderer::generic {

// On the heap, not the app's allocator: the embedder may run the last job
// after the app is gone.
Result<HostMainQueue> HostMainQueue::make(Post host) noexcept {
  Shared* shared = TRY(heapAllocator().create<Shared>());
  shared->host = host;
  return HostMainQueue(shared);
}

HostMainQueue::~HostMainQueue() {
  if (shared_ != nullptr) release(shared_);
}

void HostMainQueue::post(void* shared, void (*job)(void*), void* data) noexcept {
  auto& queue = *static_cast<Shared*>(shared);
  const MainQueue waiting = queue.jobs.queue();
  waiting.post(waiting.userdata, job, data);
  // Counted before the embedder hears of it, since it may run runPosted at once, and that gives a
  // reference back.
  queue.references.fetch_add(1, std::memory_order_relaxed);
  queue.host.post(queue.host.userdata, &runPosted, shared);
}

void HostMainQueue::drain(void* shared) noexcept { static_cast<Shared*>(shared)->jobs.runPending(); }

void HostMainQueue::runPosted(void* shared) noexcept {
  auto* queue = static_cast<Shared*>(shared);
  queue->jobs.runPending();
  release(queue);
}

void HostMainQueue::release(Shared* shared) noexcept {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  if (shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1) heapAllocator().destroy(shared);
}

}  // namespace nimbrel::renderer::generic
