/*
 * Both sends first try the queue without waiting, so a message that finds room leaves the caller's
 * mutex held throughout. A full queue means waking the io thread, then unlocking the mutex, then
 * waiting for a pop to make room. A message given up on is disposed of here, so the caller must
 * not free it.
 */
#include "termio/IoMailbox.h"

#include <chrono>

#include "platform/log/Log.h"

namespace nimbrel::termio {

namespace {

// How long a bounded send waits before it looks at the stop flag again.
constexpr auto stop_check_interval = std::chrono::milliseconds(10);

}  // namespace

bool IoMailbox::wakeForRoom(const IoMessage& message) const noexcept {
  if (const Result<void> woken = wakeup_.notify(); !woken) {
    log(Level::warning, "io_writer", "failed to wake up writer, data will be dropped err={}", woken.error());
    dispose(message);
    return false;
  }
  return true;
}

void IoMailbox::send(const IoMessage& message, std::mutex* held) noexcept {
  if (queue_.push(message, PushMode::instant()) != 0) return;
  if (!wakeForRoom(message)) return;
  // The io thread may need this mutex before it gets to pop, so waiting with it held could
  // deadlock.
  if (held != nullptr) held->unlock();
  queue_.push(message, PushMode::forever());
  if (held != nullptr) held->lock();
}

bool IoMailbox::sendBounded(const IoMessage& message, std::mutex* held, const std::atomic<bool>& stop) noexcept {
  if (queue_.push(message, PushMode::instant()) != 0) return true;
  if (!wakeForRoom(message)) return false;
  if (held != nullptr) held->unlock();
  bool queued = false;
  // A stop that is already set skips the push altogether; one set during a slice is noticed when
  // that slice ends, and a push that succeeded in it still counts.
  while (!queued && !stop.load(std::memory_order_acquire)) {
    queued = queue_.push(message, PushMode::timed(stop_check_interval)) != 0;
  }
  if (held != nullptr) held->lock();
  if (!queued) dispose(message);
  return queued;
}

void IoMailbox::notify() const noexcept {
  if (const Result<void> woken = wakeup_.notify(); !woken) {
    log(Level::warning, "io_writer", "failed to notify writer, data will be dropped err={}", woken.error());
  }
}

}  // namespace nimbrel::termio
