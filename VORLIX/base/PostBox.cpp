#include "base/PostBox.h"

#include <utility>

namespace vorlix {

bool PostBox::push(std::function<void()> fn) {
  bool was_empty;
  {
    const std::lock_guard lock(mutex_);
    was_empty = closures_.empty();
    closures_.push_back(std::move(fn));
  }
  posted_.notify_all();
  return was_empty;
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
