#pragma once

// The file descriptors a main queue watches, polled together with the
// queue's own wake-up descriptor. Used on the main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/MainQueue.h"

namespace vorlix {

class FdWatchSet {
 public:
  WatchId add(int fd, FdEvents events, std::function<void(FdEvents)> fn);
  void remove(WatchId watch);

  // Polls the watched descriptors and `wake_fd` (when not -1) for up to
  // `timeout` (none: without a limit), then calls the ready watches in the
  // order they were added. True when `wake_fd` was readable. A descriptor
  // closed while watched is logged and no longer watched.
  bool poll(std::optional<std::chrono::nanoseconds> timeout, int wake_fd = -1);

 private:
  struct Watch {
    int fd;
    FdEvents events;
    std::function<void(FdEvents)> fn;
  };

  std::map<std::uint64_t, std::shared_ptr<Watch>> watches_;
  std::uint64_t last_id_ = 0;
};

}  // namespace vorlix
