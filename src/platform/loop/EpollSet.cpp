/*
 * Maps descriptors to the completions waiting on them through a fixed hash table and keeps epoll's
 * entries in step with it. arm finds or takes a slot, sets the mask through update and then
 * records the completion; disarm and forget undo this and give the slot back through release. An
 * event carries its slot's number plus one, which ready turns back into the completion.
 */
#include "platform/loop/EpollSet.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/loop/LoopErrors.h"

namespace nimbrel::platform {

namespace {

constexpr std::uint32_t maskOf(Direction direction) noexcept {
  return direction == Direction::read ? EPOLLIN : EPOLLOUT;
}

// Besides its own readiness, a direction is served on an error or a hang-up
// of the descriptor, so that its operation reports the failure.
constexpr std::uint32_t servedOn(Direction direction) noexcept {
  return maskOf(direction) | EPOLLERR | EPOLLHUP;
}

// Descriptors 5 and 1029 both start at slot 5; whichever comes second takes the next free slot
// after it.
std::size_t home(int fd) noexcept { return std::size_t(fd) % EpollSet::capacity; }

}  // namespace

Result<EpollSet> EpollSet::create() noexcept {
  const int fd = epoll_create1(EPOLL_CLOEXEC);
  if (fd < 0) return fail(loop_errors::ofCreate(errno));
  return EpollSet(fd);
}

// The source loses its slots as well as its epoll descriptor, or its destructor would close
// descriptors that now belong to this set.
EpollSet::EpollSet(EpollSet&& other) noexcept
    : epoll_fd_(std::exchange(other.epoll_fd_, -1)), slots_(std::exchange(other.slots_, {})) {}

EpollSet& EpollSet::operator=(EpollSet&& other) noexcept {
  if (this != &other) {
    closeOwned();
    if (epoll_fd_ >= 0) close(epoll_fd_);
    epoll_fd_ = std::exchange(other.epoll_fd_, -1);
    slots_ = std::exchange(other.slots_, {});
  }
  return *this;
}

EpollSet::~EpollSet() {
  closeOwned();
  if (epoll_fd_ >= 0) close(epoll_fd_);
}

// The slots keep their contents, so this is only for a table about to be overwritten or destroyed;
// a second call would close the same numbers again.
void EpollSet::closeOwned() noexcept {
  for (Slot& slot : slots_) {
    if (slot.fd >= 0 && slot.owns_fd) close(slot.fd);
  }
}

// Open addressing with linear probing. A slot's index is what its epoll
// entry names, so slots never move: a released slot becomes a marker that
// probes pass over, and markers that end a chain are cleared.
EpollSet::Slot* EpollSet::find(int fd) noexcept {
  return const_cast<Slot*>(std::as_const(*this).find(fd));
}

const EpollSet::Slot* EpollSet::find(int fd) const noexcept {
  for (std::size_t probe = 0, i = home(fd); probe < capacity; ++probe, i = (i + 1) % capacity) {
    if (slots_[i].fd == fd) return &slots_[i];
    if (slots_[i].fd == empty) return nullptr;
  }
  return nullptr;
}

EpollSet::Slot* EpollSet::findOrInsert(int fd) noexcept {
  // The whole chain is searched first: taking the first marker straight away could give a second
  // slot to a descriptor stored beyond it.
  if (Slot* slot = find(fd)) return slot;
  for (std::size_t probe = 0, i = home(fd); probe < capacity; ++probe, i = (i + 1) % capacity) {
    Slot& slot = slots_[i];
    if (slot.fd == empty || slot.fd == removed) {
      slot = Slot{.fd = fd};
      return &slot;
    }
  }
  return nullptr;
}

void EpollSet::release(Slot& slot) noexcept {
  if (slot.owns_fd) close(slot.fd);
  std::size_t i = std::size_t(&slot - slots_.data());
  slot = Slot{.fd = removed};
  // Say slot 5 is a marker and slot 6 is released. If slot 7 is empty, 6 and then 5 are cleared
  // and the walk stops at slot 4 when that is in use. If slot 7 is not empty, the marker stays, as
  // a chain may run through it.
  if (slots_[(i + 1) % capacity].fd != empty) return;
  while (slots_[i].fd == removed) {
    slots_[i].fd = empty;
    i = (i + capacity - 1) % capacity;
  }
}

int EpollSet::update(Slot& slot, std::uint32_t events) noexcept {
  // Adding one keeps 0 free for the wakeup, so slot 0 is entry 1.
  epoll_event entry{.events = events, .data = {.u64 = std::uint64_t(&slot - slots_.data()) + 1}};
  const int operation = slot.events == 0 ? EPOLL_CTL_ADD : events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
  if (epoll_ctl(epoll_fd_, operation, slot.fd, &entry) != 0) return errno;
  slot.events = events;
  return 0;
}

int EpollSet::arm(Watch watch, Completion& completion, bool owns_fd) noexcept {
  if (watch.fd < 0) return EBADF;
  Slot* slot = findOrInsert(watch.fd);
  if (slot == nullptr) return ENOSPC;
  Completion*& waiting = slot->waiting[std::size_t(watch.direction)];
  if (waiting != nullptr) return EEXIST;
  if (const int error = update(*slot, slot->events | maskOf(watch.direction)); error != 0) {
    // A mask of 0 means the slot was taken just now for this call. owns_fd is not set yet, so
    // release leaves the caller's descriptor open.
    if (slot->events == 0) release(*slot);
    return error;
  }
  waiting = &completion;
  slot->owns_fd = slot->owns_fd || owns_fd;
  return 0;
}

bool EpollSet::holds(Watch watch, const Completion& completion) const noexcept {
  const Slot* slot = find(watch.fd);
  return slot != nullptr && slot->waiting[std::size_t(watch.direction)] == &completion;
}

void EpollSet::disarm(Watch watch, const Completion& completion) noexcept {
  Slot* slot = find(watch.fd);
  if (slot == nullptr || slot->waiting[std::size_t(watch.direction)] != &completion) return;
  slot->waiting[std::size_t(watch.direction)] = nullptr;
  const std::uint32_t events = slot->events & ~maskOf(watch.direction);
  // Fails only for a descriptor closed while watched: callers end waits
  // first (the close operation does).
  (void)update(*slot, events);
  // Set whatever update returned, so that the slot is given back once nothing waits on it.
  slot->events = events;
  if (events == 0) release(*slot);
}

void EpollSet::forget(int fd) noexcept {
  Slot* slot = find(fd);
  if (slot == nullptr) return;
  (void)update(*slot, 0);
  // Dropped before release, which would otherwise close a descriptor that the caller is about to
  // close.
  slot->owns_fd = false;
  release(*slot);
}

int EpollSet::watchWakeup(int fd) noexcept {
  epoll_event entry{.events = EPOLLIN, .data = {.u64 = 0}};
  return epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &entry) == 0 ? 0 : errno;
}

int EpollSet::wait(std::span<epoll_event> events, int timeout_ms) noexcept {
  for (;;) {
    const int count = epoll_wait(epoll_fd_, events.data(), int(events.size()), timeout_ms);
    if (count >= 0 || errno != EINTR) return count;
  }
}

Completion* EpollSet::ready(const epoll_event& event, Direction direction) const noexcept {
  // Entry 0 has to be ruled out before one is subtracted to get the slot's index.
  if (event.data.u64 == 0 || (event.events & servedOn(direction)) == 0) return nullptr;
  return slots_[event.data.u64 - 1].waiting[std::size_t(direction)];
}

}  // namespace nimbrel::platform
