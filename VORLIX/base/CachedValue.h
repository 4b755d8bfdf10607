#pragma once

// An expensive value kept for `duration` after it was fetched, on the
// continuous clock. A value is never refetched early nor kept longer: the
// expiry is a task on the main queue that holds the value's slot weakly, and
// since the queue's timers stop while the machine is suspended, `get` also
// drops a value whose deadline the continuous clock has passed.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/BootClock.h"
#include "base/Task.h"

namespace vorlix {

template <class T>
class CachedValue {
 public:
  // `clock` reads the continuous clock; tests on a virtual queue pass its clock.
  CachedValue(std::function<T()> fetch, std::chrono::nanoseconds duration, MainQueue& queue = MainQueue::shared(),
              std::function<std::chrono::nanoseconds()> clock = bootClockNow)
      : slot_(std::make_shared<Slot>()),
        fetch_(std::move(fetch)),
        duration_(duration),
        queue_(queue),
        clock_(std::move(clock)) {}
  ~CachedValue() {
    if (slot_->expiryTask) slot_->expiryTask->cancel();
  }
  CachedValue(const CachedValue&) = delete;
  CachedValue& operator=(const CachedValue&) = delete;

  T get() {
    if (slot_->value && clock_() < slot_->deadline) return *slot_->value;
    if (slot_->expiryTask) slot_->expiryTask->cancel();
    slot_->deadline = clock_() + duration_;
    slot_->value = fetch_();
    slot_->expiryTask.emplace(spawn(expire(slot_, slot_->deadline, clock_), TaskContext(queue_)));
    return *slot_->value;
  }

 private:
  struct Slot {
    std::optional<T> value;
    std::chrono::nanoseconds deadline{};
    std::optional<TaskHandle<void>> expiryTask;
  };

  static Task<void> expire(std::weak_ptr<Slot> weak_slot, std::chrono::nanoseconds deadline,
                           std::function<std::chrono::nanoseconds()> clock) {
    if (!co_await sleepFor(deadline - clock())) co_return;
    if (const std::shared_ptr<Slot> slot = weak_slot.lock()) {
      slot->value.reset();
      slot->expiryTask.reset();
    }
  }

  std::shared_ptr<Slot> slot_;
  std::function<T()> fetch_;
  std::chrono::nanoseconds duration_;
  MainQueue& queue_;
  std::function<std::chrono::nanoseconds()> clock_;
};

}  // namespace vorlix
