/*
 * Waits with ppoll on the watched descriptors and an optional wake-up descriptor, then hands each
 * ready one to its callback. Every poll builds its descriptor list afresh from the watch map with
 * a parallel list of ids, so callbacks may add or remove watches while the results are walked. Ids
 * count up, which makes the map's order the order of adding.
 */
#include "base/FdWatchSet.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Logger.h"

namespace vorlix {

namespace {

const Logger watch_logger{"main-queue"};

short pollEvents(FdEvents events) {
  short bits = 0;
  if (any(events & FdEvents::readable)) bits |= POLLIN;
  if (any(events & FdEvents::writable)) bits |= POLLOUT;
  return bits;
}

// A hang-up or error counts as readable, so that a reader goes on to read and meets the end or the
// error. With POLLHUP alone and only writing wanted, the mask leaves nothing and the fallback
// returns writable.
FdEvents readyEvents(short revents, FdEvents wanted) {
  FdEvents ready = FdEvents::none;
  if (revents & (POLLIN | POLLHUP | POLLERR)) ready = ready | FdEvents::readable;
  if (revents & (POLLOUT | POLLERR)) ready = ready | FdEvents::writable;
  ready = ready & wanted;
  // A hang-up of a descriptor watched for writing only still wakes its owner.
  if (!any(ready) && (revents & (POLLHUP | POLLERR))) ready = wanted;
  return ready;
}

}  // namespace

WatchId FdWatchSet::add(int fd, FdEvents events, std::function<void(FdEvents)> fn) {
  const std::uint64_t id = ++last_id_;
  watches_.emplace(id, std::make_shared<Watch>(Watch{fd, events, std::move(fn)}));
  return WatchId{id};
}

void FdWatchSet::remove(WatchId watch) { watches_.erase(watch.value); }

bool FdWatchSet::poll(std::optional<std::chrono::nanoseconds> timeout, int wake_fd) {
  std::vector<pollfd> fds;
  std::vector<std::uint64_t> ids;
  // The wake-up descriptor takes slot 0 and shifts the watches by one: ids[0] then belongs to
  // fds[1].
  if (wake_fd != -1) fds.push_back({wake_fd, POLLIN, 0});
  for (const auto& [id, watch] : watches_) {
    fds.push_back({watch->fd, pollEvents(watch->events), 0});
    ids.push_back(id);
  }
  timespec limit{};
  if (timeout) {
    // A negative timeout becomes 0, as ppoll refuses negative times. 1'500'000'000 ns splits into
    // 1 s and 500'000'000 ns.
    const auto ns = std::max(timeout->count(), std::int64_t{0});
    limit = {.tv_sec = static_cast<time_t>(ns / 1'000'000'000), .tv_nsec = static_cast<long>(ns % 1'000'000'000)};
  }
  const int ready = ::ppoll(fds.data(), fds.size(), timeout ? &limit : nullptr, nullptr);
  if (ready < 0) {
    // An interruption by a signal is no error; the caller gets false, as after a timeout.
    if (errno != EINTR) watch_logger.error("poll failed: {}", std::strerror(errno));
    return false;
  }
  if (ready == 0) return false;

  const std::size_t first_watch = wake_fd != -1 ? 1 : 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const short revents = fds[first_watch + i].revents;
    if (revents == 0) continue;
    const auto found = watches_.find(ids[i]);
    // An earlier callback may have removed this watch.
    if (found == watches_.end()) continue;
    // Left in place, a closed descriptor would make every later poll return at once.
    if (revents & POLLNVAL) {
      watch_logger.error("watched descriptor {} is not open; no longer watched", found->second->fd);
      watches_.erase(found);
      continue;
    }
    // Held while it runs: the callback may remove its own watch.
    const std::shared_ptr<Watch> watch = found->second;
    watch->fn(readyEvents(revents, watch->events));
  }
  return first_watch == 1 && (fds[0].revents & POLLIN) != 0;
}

}  // namespace vorlix
