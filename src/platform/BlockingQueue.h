#pragma once

// The fixed-capacity queue behind every thread mailbox: any thread pushes
// fixed-size messages, copied by value, and only the owning thread pops. A
// push never allocates; a full queue makes producers wait (or give up), never
// the consumer. The lock is a leaf: nothing is called while it is held.

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <type_traits>

namespace nimbrel::platform {

// How long a push may wait for room in a full queue.
struct PushMode {
  enum class Kind : std::uint8_t { instant, forever, timed };

  static constexpr PushMode instant() noexcept { return {Kind::instant, {}}; }
  static constexpr PushMode forever() noexcept { return {Kind::forever, {}}; }
  static constexpr PushMode timed(std::chrono::nanoseconds timeout) noexcept { return {Kind::timed, timeout}; }

  Kind kind;
  std::chrono::nanoseconds timeout;
};

// A message type whose owned payloads, if any, `dispose` frees: messages
// still queued when the queue goes are disposed of, never leaked.
template <class T>
concept Message = std::is_trivially_copyable_v<T> && requires(const T& message) { dispose(message); };

template <Message T, std::uint32_t Capacity = 64>
class BlockingQueue {
 public:
  static constexpr std::uint32_t capacity = Capacity;

  BlockingQueue() = default;
  BlockingQueue(const BlockingQueue&) = delete;
  BlockingQueue& operator=(const BlockingQueue&) = delete;
  ~BlockingQueue() {
    while (const std::optional<T> message = pop()) dispose(*message);
  }

  // The count after the push, or 0 when the message was not queued (the
  // queue stayed full for as long as `mode` allows); the message then stays
  // the caller's. A forever push waits until there is room, however many
  // times other producers take the slot it was woken for.
  std::uint32_t push(const T& message, PushMode mode) noexcept {
    std::unique_lock lock(mutex_);
    if (count_ == capacity) {
      if (mode.kind == PushMode::Kind::instant) return 0;
      const auto has_room = [this] { return count_ < capacity; };
      ++waiters_;
      if (mode.kind == PushMode::Kind::forever) {
        not_full_.wait(lock, has_room);
      } else {
        // Bounded so that adding it to the clock cannot overflow.
        const auto timeout = std::min<std::chrono::nanoseconds>(mode.timeout, std::chrono::hours(24 * 365 * 100));
        not_full_.wait_until(lock, std::chrono::steady_clock::now() + timeout, has_room);
      }
      --waiters_;
      if (count_ == capacity) return 0;
    }
    std::memcpy(slots_[write_index_].data(), &message, sizeof(T));
    write_index_ = (write_index_ + 1) % capacity;
    return ++count_;
  }

  // The oldest message; owning thread only. Wakes one waiting producer.
  std::optional<T> pop() noexcept {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return std::nullopt;
    const T message = std::bit_cast<T>(slots_[read_index_]);
    read_index_ = (read_index_ + 1) % capacity;
    --count_;
    if (waiters_ > 0) not_full_.notify_one();
    return message;
  }

  // The messages queued and those whose pushes wait for room, right now.
  std::uint64_t backlog() noexcept {
    std::lock_guard lock(mutex_);
    return count_ + waiters_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable not_full_;
  std::uint64_t waiters_ = 0;
  std::uint32_t write_index_ = 0;
  std::uint32_t read_index_ = 0;
  std::uint32_t count_ = 0;
  // Bytes, since a message union need not be default-constructible.
  std::array<std::array<std::byte, sizeof(T)>, Capacity> slots_;
};

}  // namespace nimbrel::platform
