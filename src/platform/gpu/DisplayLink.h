#pragma once

// A frame clock: a thread that wakes at the display's refresh rate and calls
// one function each time. The embedder tells the refresh rate of each
// display id; a display it never described runs at 60 Hz. A started clock
// can pause: its thread then sleeps without a single wake-up until it is
// resumed, so a surface with nothing to draw costs nothing.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/Error.h"

namespace nimbrel::platform::gpu {

// Refresh rates in Hz by display id, as the embedder reports them; any
// thread.
class DisplayRates {
 public:
  static constexpr std::uint32_t fallback_hz = 60;

  void set(std::uint32_t display_id, std::uint32_t hz) noexcept;
  // `fallback_hz` for an unknown display or a rate of 0.
  std::uint32_t rateOf(std::uint32_t display_id) const noexcept;

 private:
  mutable std::mutex lock_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> rates_;
};

class DisplayLink {
 public:
  // Runs on the link's thread once per refresh; the result is ignored.
  using Output = int (*)(void* context) noexcept;

  explicit DisplayLink(const DisplayRates& rates) noexcept : rates_(rates) {}
  ~DisplayLink();
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  // Only while stopped: InvalidOperation while running.
  [[nodiscard]] Result<void> setOutputCallback(Output output, void* context) noexcept;
  // Starts the clock thread, ticking, when not running. InvalidOperation
  // without an output; SystemResources when the timer or thread cannot be
  // had.
  [[nodiscard]] Result<void> start() noexcept;
  // Stops and joins the clock thread; nothing when not running.
  void stop() noexcept;
  bool running() const noexcept { return running_.load(std::memory_order_acquire); }
  // While running, from any thread: pause holds the ticks back, resume lets
  // them come again, the first one `first_ns` from now (a period when 0).
  // Nothing when stopped.
  void pause() noexcept;
  void resume(std::uint64_t first_ns = 0) noexcept;
  // Running and not paused.
  bool ticking() const noexcept { return ticking_.load(std::memory_order_acquire); }
  // Follows `display_id`'s refresh rate from the next tick on.
  [[nodiscard]] Result<void> setCurrentDisplay(std::uint32_t display_id) noexcept;
  std::uint32_t currentRate() const noexcept;

 private:
  static void* main(void* self) noexcept;
  void run() noexcept;
  // Sets the timer to the current rate, its first tick `first_ns` from now
  // (a period when 0), or disarms it; under `timer_lock_`.
  [[nodiscard]] Result<void> arm(std::uint64_t first_ns = 0) noexcept;
  void disarm() noexcept;

  const DisplayRates& rates_;
  Output output_ = nullptr;
  void* context_ = nullptr;
  std::atomic<std::uint32_t> display_id_{0};
  std::atomic<std::uint32_t> armed_hz_{0};
  std::atomic<bool> running_{false};
  std::atomic<bool> ticking_{false};
  // The timer's setting: the clock thread re-arms it for a new rate while
  // another thread may pause or resume it.
  std::mutex timer_lock_;
  int timer_fd_ = -1;
  int stop_fd_ = -1;
  std::optional<pthread_t> thread_;
};

}  // namespace nimbrel::platform::gpu
