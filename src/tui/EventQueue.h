#pragma once

// A bounded first-in, first-out queue of events between threads: producers
// wait while it is full, the consumer while it is empty. It holds 512
// events in place and allocates nothing.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace nimbrel::tui {

template <class Event>
class EventQueue {
  static_assert(std::is_trivially_copyable_v<Event> && std::is_default_constructible_v<Event>);

 public:
  static constexpr std::size_t capacity = 512;

  // Stores a copy of `event`, waiting while the queue is full. After close()
  // the event is dropped instead, and the result is false.
  bool push(const Event& event) noexcept {
    std::unique_lock lock(mutex_);
    ++waiting_producers_;
    not_full_.wait(lock, [&] { return closed_ || !full(); });
    --waiting_producers_;
    if (closed_) return false;
    slots_[write_ % capacity] = event;
    write_ = (write_ + 1) % index_range;
    if (waiting_consumers_ > 0) not_empty_.notify_one();
    return true;
  }

  // The oldest event, waiting while the queue is empty.
  Event pop() noexcept {
    std::unique_lock lock(mutex_);
    ++waiting_consumers_;
    not_empty_.wait(lock, [&] { return read_ != write_; });
    --waiting_consumers_;
    return takeOldest();
  }

  // The oldest event, or nothing at once when the queue is empty.
  std::optional<Event> tryPop() noexcept {
    std::unique_lock lock(mutex_);
    if (read_ == write_) return std::nullopt;
    return takeOldest();
  }

  // Hands every queued event to `handle`, oldest first, holding the lock
  // throughout, until the queue is empty or `handle` fails; that failure.
  // Each event taken wakes a producer waiting for room, as pop() does, so a
  // burst larger than the queue still comes through.
  template <class Handle>
  auto drain(Handle&& handle) noexcept -> decltype(handle(std::declval<const Event&>())) {
    std::unique_lock lock(mutex_);
    while (read_ != write_) {
      const Event event = takeOldest();
      if (auto handled = handle(event); !handled) return handled;
    }
    return {};
  }

  // Releases every producer waiting for room and drops later pushes: the
  // consumer pops no more, and a producer must not wait for it forever.
  void close() noexcept {
    std::lock_guard lock(mutex_);
    closed_ = true;
    not_full_.notify_all();
  }

  // Producers waiting for room at this moment.
  std::size_t waitingProducers() const noexcept {
    std::lock_guard lock(mutex_);
    return waiting_producers_;
  }

 private:
  // Indices count to twice the capacity, so that a full queue (the writer a
  // lap ahead) differs from an empty one without a counter.
  static constexpr std::uint32_t index_range = 2 * capacity;

  // Under the lock, with an event queued.
  Event takeOldest() noexcept {
    // Each pop wakes a waiting producer, not only the pop that ends a full
    // queue: of two producers waiting, the second would otherwise wait on
    // with room to spare, for good once the first stops pushing.
    if (waiting_producers_ > 0) not_full_.notify_one();
    const Event event = slots_[read_ % capacity];
    read_ = (read_ + 1) % index_range;
    return event;
  }

  bool full() const noexcept { return (write_ + index_range - read_) % index_range == capacity; }

  mutable std::mutex mutex_;
  std::condition_variable not_full_;
  std::condition_variable not_empty_;
  std::array<Event, capacity> slots_{};
  std::uint32_t read_ = 0;
  std::uint32_t write_ = 0;
  std::uint32_t waiting_producers_ = 0;
  std::uint32_t waiting_consumers_ = 0;
  bool closed_ = false;
};

}  // namespace nimbrel::tui
