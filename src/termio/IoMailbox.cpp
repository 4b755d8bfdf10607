#include "termio/IoMailbox.h"

#include "platform/log/Log.h"

namespace nimbrel::termio {

void IoMailbox::send(const IoMessage& message, std::mutex* held) noexcept {
  if (queue_.push(message, PushMode::instant()) != 0) return;
  if (const Result<void> woken = wakeup_.notify(); !woken) {
    log(Level::warning, "io_writer", "failed to wake up writer, data will be dropped err={}", woken.error());
    dispose(message);
    return;
  }
  if (held != nullptr) held->unlock();
  queue_.push(message, PushMode::forever());
  if (held != nullptr) held->lock();
}

void IoMailbox::notify() const noexcept {
  if (const Result<void> woken = wakeup_.notify(); !woken) {
    log(Level::warning, "io_writer", "failed to notify writer, data will be dropped err={}", woken.error());
  }
}

}  // namespace nimbrel::termio
