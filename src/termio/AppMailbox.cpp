/*
 * Puts messages for the main thread on the queue and calls the application's wakeup after every
 * attempt, whether or not there was room, since a full queue is just when the main thread has to
 * drain. pushBounded builds on push and retries until it succeeds, `stop` is set or its time is
 * up.
 */
#include "termio/AppMailbox.h"

#include "platform/log/Log.h"

namespace nimbrel::termio {

std::uint32_t AppMailbox::push(SurfaceRef surface, const SurfaceMessage& message, PushMode mode) noexcept {
  const AppMessage slot{.payload = {.surface_message = {.target = surface, .message = message}},
                        .kind = AppMessage::Kind::surface_message};
  const std::uint32_t count = queue_.push(slot, mode);
  if (wakeup_.callback != nullptr) wakeup_.callback(wakeup_.userdata);
  return count;
}

std::uint32_t AppMailbox::pushMessage(const AppMessage& message, PushMode mode) noexcept {
  const std::uint32_t count = queue_.push(message, mode);
  if (wakeup_.callback != nullptr) wakeup_.callback(wakeup_.userdata);
  return count;
}

std::uint32_t AppMailbox::pushBounded(SurfaceRef surface, const SurfaceMessage& message,
                                      const std::atomic<bool>& stop,
                                      std::chrono::nanoseconds give_up_after) noexcept {
  // One attempt comes before `stop` is looked at, so a message still goes through after a stop if
  // there is room.
  if (const std::uint32_t count = push(surface, message, PushMode::instant())) return count;
  const auto deadline = std::chrono::steady_clock::now() + give_up_after;
  while (!stop.load(std::memory_order_acquire)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      log(Level::warning, "app", "app mailbox stayed full, dropping surface message tag={}",
          input::enumName(message.tag));
      return 0;
    }
    // The short wait bounds how long a set `stop` goes unnoticed.
    if (const std::uint32_t count = push(surface, message, PushMode::timed(std::chrono::milliseconds(10)))) {
      return count;
    }
  }
  return 0;
}

}  // namespace nimbrel::termio
