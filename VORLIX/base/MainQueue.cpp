/*
 * Keeps the installed queue in one atomic pointer that owns nothing, so a queue must outlive its
 * installation.
 */
#include "base/MainQueue.h"

#include <atomic>
#include <cstdlib>

#include "base/Logger.h"

namespace vorlix {

namespace {

std::atomic<MainQueue*> installed_queue{nullptr};

}  // namespace

MainQueue& MainQueue::shared() {
  MainQueue* const queue = installed();
  if (queue == nullptr) {
    Logger{"main-queue"}.fault("no main queue is installed");
    std::abort();
  }
  return *queue;
}

void MainQueue::install(MainQueue& queue) { install(&queue); }

MainQueue* MainQueue::installed() { return installed_queue.load(std::memory_order_acquire); }

// Pairs with the acquire in `installed`: a thread that sees the pointer also sees the queue fully
// built.
void MainQueue::install(MainQueue* queue) { installed_queue.store(queue, std::memory_order_release); }

}  // namespace vorlix
