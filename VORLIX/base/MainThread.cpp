/*
 * Keeps the adopted thread's id in an atomic and compares the calling thread with it.
 */
#include "base/MainThread.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "base/Logger.h"

namespace vorlix {

namespace {

// Starts as the id of no thread, so no caller matches before `adopt`.
std::atomic<std::thread::id> main_thread;

}  // namespace

void MainThread::adopt() { main_thread.store(std::this_thread::get_id(), std::memory_order_release); }

bool isMainThread() { return main_thread.load(std::memory_order_acquire) == std::this_thread::get_id(); }

void assertMainThread(std::string_view where) {
  if (isMainThread()) return;
  Logger{"main-thread"}.fault("not on the main thread: {}", where);
  std::abort();
}

}  // namespace vorlix
