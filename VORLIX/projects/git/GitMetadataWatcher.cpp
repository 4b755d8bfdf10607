/*
 * Runs a thread that sleeps in poll() on two descriptors: an eventfd that announces posted jobs
 * and the inotify descriptor of the watch set. update() posts a job, so the watch set is touched
 * on that thread alone and needs no lock. Changed ids gather until a deadline set by the first of
 * them, then go to the main queue as one report.
 */
#include "projects/git/GitMetadataWatcher.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "base/Logger.h"

namespace vorlix {
namespace {

const Logger watcher_logger{"GitMetadataWatcher"};

// "git-metadata-watch" cut to the 15 bytes Linux keeps of a thread's name,
// as the serial queues cut theirs.
constexpr const char* thread_name = "git-metadata-wa";

int makeWakeFd() {
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) {
    watcher_logger.fault("cannot make the git metadata watcher's eventfd: {}", std::strerror(errno));
    std::abort();
  }
  return fd;
}

using Clock = std::chrono::steady_clock;
// While nothing is held.
constexpr Clock::time_point no_deadline = Clock::time_point::max();

// Rounded up: 0.4 ms left gives 1, where 0 would make the loop spin until the deadline. A passed
// deadline gives 0, since a negative timeout means waiting without end.
int pollTimeout(Clock::time_point deadline) {
  if (deadline == no_deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

GitMetadataWatcher::GitMetadataWatcher(OnChange onChange, double latencySeconds)
    : on_change_(std::move(onChange)),
      latency_(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(latencySeconds))),
      main_queue_(MainQueue::shared()),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      wake_fd_(makeWakeFd()),
      posts_(wake_fd_),
      thread_([this] { run(); }) {}

// `ending_` is set before the wake-up; the other way round the thread could wake, see it unset and
// sleep again, and join() would hang.
GitMetadataWatcher::~GitMetadataWatcher() {
  alive_->store(false);
  ending_.store(true);
  // An empty job wakes the thread.
  posts_.push([] {});
  thread_.join();
  ::close(wake_fd_);
}

void GitMetadataWatcher::update(Targets targets) {
  posts_.push([this, targets = std::move(targets)] { watches_.update(targets); });
}

void GitMetadataWatcher::run() {
  ::pthread_setname_np(::pthread_self(), thread_name);
  std::set<UUID> gathered;
  Clock::time_point deadline = no_deadline;
  while (!ending_.load()) {
    // Built anew each round, because a job may have replaced the inotify descriptor.
    pollfd fds[] = {{wake_fd_, POLLIN, 0}, {watches_.fd(), POLLIN, 0}};
    const nfds_t count = watches_.fd() >= 0 ? 2 : 1;
    if (::poll(fds, count, pollTimeout(deadline)) < 0 && errno != EINTR) {
      watcher_logger.fault("cannot poll the git metadata watches: {}", std::strerror(errno));
      std::abort();
    }
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint64_t wakes;
      // Resets the counter before the jobs are taken, so a job posted after takeAll() wakes the
      // next poll.
      [[maybe_unused]] const ssize_t read = ::read(wake_fd_, &wakes, sizeof wakes);
    }
    for (auto& job : posts_.takeAll()) job();
    if (count == 2 && fds[1].revents != 0) {
      std::set<UUID> changed = watches_.readChanges();
      // Later changes do not move the deadline: with 3 s of latency, changes at 0, 1 and 2.9 s are
      // reported together at 3 s.
      if (!changed.empty() && deadline == no_deadline) deadline = Clock::now() + latency_;
      gathered.merge(changed);
    }
    if (deadline != no_deadline && Clock::now() >= deadline) {
      deadline = no_deadline;
      main_queue_.post([on_change = on_change_, alive = alive_, changed = std::exchange(gathered, {})] {
        // `alive` is shared, not reached through `this`, as the watcher may be gone when this
        // runs.
        if (alive->load()) on_change(changed);
      });
    }
  }
}

}  // namespace vorlix
