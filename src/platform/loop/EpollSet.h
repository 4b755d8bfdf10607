#pragma once

// The descriptors an event loop waits on. epoll keeps one entry per
// descriptor, so a descriptor's read and write completions share a slot of
// a fixed table, and the entry's mask follows what its slot waits for: the
// first wait adds it, a change of direction modifies it (never dropping the
// other direction), the last end removes it. Entries are level-triggered and
// name their slot; the loop's own wakeup is entry 0.

#include <sys/epoll.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Error.h"
#include "platform/loop/Completion.h"

namespace nimbrel::platform {

class EpollSet {
 public:
  static constexpr std::size_t capacity = 1024;

  // ProcessFdQuotaExceeded, SystemFdQuotaExceeded or Unexpected.
  [[nodiscard]] static Result<EpollSet> create() noexcept;

  EpollSet(EpollSet&& other) noexcept;
  EpollSet& operator=(EpollSet&& other) noexcept;
  EpollSet(const EpollSet&) = delete;
  EpollSet& operator=(const EpollSet&) = delete;
  // Closes the epoll descriptor and the descriptors the set owns.
  ~EpollSet();

  // Makes `completion` the one waiting on the watch. Returns 0, or the errno
  // of the refusal: EEXIST when another completion waits there already,
  // ENOSPC when the table is full, or what epoll_ctl said (EPERM for a
  // regular file). With `owns_fd`, the set closes the descriptor when
  // nothing waits on it any more; on failure it stays the caller's.
  [[nodiscard]] int arm(Watch watch, Completion& completion, bool owns_fd) noexcept;
  // Whether `completion` is the one waiting on the watch.
  bool holds(Watch watch, const Completion& completion) const noexcept;
  // Ends `completion`'s wait there; nothing when it is not the one waiting.
  void disarm(Watch watch, const Completion& completion) noexcept;
  // Stops watching `fd` in both directions, before it is closed. Whatever
  // waited on it is never called.
  void forget(int fd) noexcept;

  // Watches the loop's own wakeup descriptor for reading, as entry 0.
  // Returns 0 or the errno.
  [[nodiscard]] int watchWakeup(int fd) noexcept;
  // epoll_wait, retried when interrupted: the count, or -1 with errno set.
  int wait(std::span<epoll_event> events, int timeout_ms) noexcept;

  // The completion waiting in `direction` on the descriptor an event
  // reports, when the event concerns that direction; null for entry 0.
  Completion* ready(const epoll_event& event, Direction direction) const noexcept;

 private:
  static constexpr int empty = -1;
  static constexpr int removed = -2;

  struct Slot {
    int fd = empty;
    std::uint32_t events = 0;
    bool owns_fd = false;
    std::array<Completion*, 2> waiting = {};
  };

  explicit EpollSet(int epoll_fd) noexcept : epoll_fd_(epoll_fd) {}

  Slot* find(int fd) noexcept;
  const Slot* find(int fd) const noexcept;
  // The slot of `fd`, a new one when it has none, or null when full.
  Slot* findOrInsert(int fd) noexcept;
  void release(Slot& slot) noexcept;
  // Sets the slot's entry to `events`: add, modify or remove as the masks
  // before and after say. Returns 0 or the errno.
  int update(Slot& slot, std::uint32_t events) noexcept;
  void closeOwned() noexcept;

  int epoll_fd_ = -1;
  std::array<Slot, capacity> slots_ = {};
};

}  // namespace nimbrel::platform
