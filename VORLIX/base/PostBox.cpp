#include "base/PostBox.h"

#include <unistd.h>

#include <cstdint>
#include <utility>

namespace vorlix {

void PostBox::push(std::function<void()> fn) {
  const std::lock_guard lock(mutex_);
  const bool was_empty = closures_.empty();
  closures_.push_back(std::move(fn));
  posted_.notify_all();
  if (was_empty && wake_fd_ != -1) {
    const std::uint64_t one = 1;
    // A full counter already wakes the loop, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
  }
}

std::deque<std::function<void()>> PostBox::takeAll() {
  const std::lock_guard lock(mutex_);
  return std::exchange(closures_, {});
}

bool PostBox::empty() const {
  const std::lock_guard lock(mutex_);
  return closures_.empty();
}

bool PostBox::waitForPost(std::chrono::nanoseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] { return !closures_.empty(); });
}

}  // namespace vorlix
