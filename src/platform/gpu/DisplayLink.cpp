/*
 * Drives a callback from a timerfd on a thread of its own, which sleeps in poll on the timer and
 * on an eventfd that ends it. Callers start, pause, resume and stop the clock; arm() and disarm()
 * change the timer and the ticking flag together under the timer lock. The display id is atomic
 * and the rates have their own lock, so the clock thread can compare the current rate with the
 * armed one after each frame.
 */
#include "platform/gpu/DisplayLink.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/ThreadSpawn.h"

namespace nimbrel::platform::gpu {

void DisplayRates::set(std::uint32_t display_id, std::uint32_t hz) noexcept {
  std::lock_guard lock(lock_);
  const auto known = std::ranges::find(rates_, display_id, &std::pair<std::uint32_t, std::uint32_t>::first);
  if (known != rates_.end()) {
    known->second = hz;
    return;
  }
  try {
    rates_.emplace_back(display_id, hz);
  } catch (...) {
    // Without room the display keeps the fallback rate.
  }
}

std::uint32_t DisplayRates::rateOf(std::uint32_t display_id) const noexcept {
  std::lock_guard lock(lock_);
  const auto known = std::ranges::find(rates_, display_id, &std::pair<std::uint32_t, std::uint32_t>::first);
  // A stored 0 counts as unknown, which keeps arm() from dividing by zero.
  if (known == rates_.end() || known->second == 0) return fallback_hz;
  return known->second;
}

DisplayLink::~DisplayLink() { stop(); }

Result<void> DisplayLink::setOutputCallback(Output output, void* context) noexcept {
  if (running()) return fail(Error::InvalidOperation);
  output_ = output;
  context_ = context;
  return {};
}

Result<void> DisplayLink::start() noexcept {
  if (running()) return {};
  if (output_ == nullptr) return fail(Error::InvalidOperation);
  timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  stop_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  Result<void> armed = fail(Error::SystemResources);
  if (timer_fd_ >= 0 && stop_fd_ >= 0) {
    std::lock_guard lock(timer_lock_);
    armed = arm();
  }
  if (armed) {
    // Set before the thread exists, so that a pause or resume made from its very first callback is
    // not ignored.
    running_.store(true, std::memory_order_release);
    if (Result<pthread_t> thread = spawnThread(&DisplayLink::main, this)) {
      thread_ = *thread;
      return {};
    } else {
      armed = fail(thread.error());
    }
  }
  running_.store(false, std::memory_order_release);
  ticking_.store(false, std::memory_order_release);
  if (timer_fd_ >= 0) close(std::exchange(timer_fd_, -1));
  if (stop_fd_ >= 0) close(std::exchange(stop_fd_, -1));
  return armed;
}

void DisplayLink::stop() noexcept {
  if (!thread_) return;
  const std::uint64_t one = 1;
  while (write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
  // Joined before the timer lock is taken: the clock thread takes that lock after each frame, so
  // joining while holding it could deadlock.
  pthread_join(*std::exchange(thread_, std::nullopt), nullptr);
  std::lock_guard lock(timer_lock_);
  // The flags fall under the lock before the descriptors close, so a concurrent pause or resume
  // never sets a closed timer.
  running_.store(false, std::memory_order_release);
  ticking_.store(false, std::memory_order_release);
  close(std::exchange(timer_fd_, -1));
  close(std::exchange(stop_fd_, -1));
}

void DisplayLink::pause() noexcept {
  std::lock_guard lock(timer_lock_);
  if (running() && ticking()) disarm();
}

void DisplayLink::resume(std::uint64_t first_ns) noexcept {
  std::lock_guard lock(timer_lock_);
  if (!running() || ticking()) return;
  // A timer that cannot be set leaves the link paused: the renderer thread
  // then draws each wakeup at once.
  (void)arm(first_ns);
}

Result<void> DisplayLink::setCurrentDisplay(std::uint32_t display_id) noexcept {
  display_id_.store(display_id, std::memory_order_release);
  return {};
}

std::uint32_t DisplayLink::currentRate() const noexcept { return rates_.rateOf(display_id_.load()); }

Result<void> DisplayLink::arm(std::uint64_t first_ns) noexcept {
  const std::uint32_t hz = currentRate();
  const long period = 1'000'000'000L / long(hz);
  // An it_value of zero would disarm the timer, so 0 becomes a full period. At 60 Hz the period is
  // 16,666,666 ns: 5,000,000 stays as it is, while 20,000,000 is cut to the period.
  const long first = first_ns == 0 ? period : long(std::min<std::uint64_t>(first_ns, std::uint64_t(period)));
  const auto timespecOf = [](long ns) { return timespec{.tv_sec = ns / 1'000'000'000, .tv_nsec = ns % 1'000'000'000}; };
  const itimerspec spec{.it_interval = timespecOf(period), .it_value = timespecOf(first)};
  if (timerfd_settime(timer_fd_, 0, &spec, nullptr) != 0) return fail(Error::SystemResources);
  armed_hz_.store(hz, std::memory_order_release);
  ticking_.store(true, std::memory_order_release);
  return {};
}

void DisplayLink::disarm() noexcept {
  const itimerspec off{};
  (void)timerfd_settime(timer_fd_, 0, &off, nullptr);
  ticking_.store(false, std::memory_order_release);
}

void* DisplayLink::main(void* self) noexcept {
  nameThread("display-link");
  static_cast<DisplayLink*>(self)->run();
  return nullptr;
}

void DisplayLink::run() noexcept {
  pollfd fds[2] = {{.fd = timer_fd_, .events = POLLIN, .revents = 0}, {.fd = stop_fd_, .events = POLLIN, .revents = 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the timer, so a stop wins over a tick that is due at the same time.
    if (fds[1].revents != 0) return;
    std::uint64_t expirations = 0;
    // A pause or re-arm between poll and this read clears the expiry; the non-blocking read then
    // fails and the loop waits again instead of drawing.
    if (read(timer_fd_, &expirations, sizeof expirations) != sizeof expirations) continue;
    // Missed refreshes collapse into one frame.
    output_(context_);
    // Taken only after the callback returns, so the callback itself may pause or resume the link.
    std::lock_guard lock(timer_lock_);
    // The ticking check keeps a rate change from waking a paused link; resume arms with the new
    // rate anyway.
    if (ticking() && currentRate() != armed_hz_.load(std::memory_order_acquire) && !arm()) return;
  }
}

}  // namespace nimbrel::platform::gpu
