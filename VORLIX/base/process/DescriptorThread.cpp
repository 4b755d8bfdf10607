#include "base/process/DescriptorThread.h"

#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "base/FileDescriptor.h"
#include "base/Logger.h"

namespace vorlix {

namespace {

const Logger descriptor_thread_logger{"ProcessRunner"};

}  // namespace

DescriptorThread& DescriptorThread::io() {
  // Never destroyed: handlers may run while static objects go.
  static DescriptorThread& thread = *new DescriptorThread("ProcessRunner.io");
  return thread;
}

DescriptorThread& DescriptorThread::wait() {
  static DescriptorThread& thread = *new DescriptorThread("ProcessRunner.wait");
  return thread;
}

DescriptorThread::DescriptorThread(const char* name) : epoll_fd_(::epoll_create1(EPOLL_CLOEXEC)) {
  if (epoll_fd_ < 0) {
    descriptor_thread_logger.fault("cannot make the epoll descriptor of {}: {}", name, errorText(errno));
    std::abort();
  }
  std::thread thread([this, name] { serve(name); });
  thread_id_ = thread.get_id();
  thread.detach();
}

std::uint64_t DescriptorThread::add(int fd, std::function<void(std::uint64_t)> handler) {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = ++last_id_;
  handlers_.emplace(id, std::make_shared<Handler>(Handler{fd, std::move(handler)}));
  epoll_event event{.events = EPOLLIN, .data = {.u64 = id}};
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event) != 0) {
    descriptor_thread_logger.error("cannot watch descriptor {}: {}", fd, errorText(errno));
  }
  return id;
}

void DescriptorThread::remove(std::uint64_t id) {
  std::unique_lock lock(mutex_);
  if (const auto found = handlers_.find(id); found != handlers_.end()) {
    (void)::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, found->second->fd, nullptr);
    handlers_.erase(found);
  }
  // A handler that removed itself may still be running.
  if (std::this_thread::get_id() == thread_id_) return;
  finished_.wait(lock, [this, id] { return running_ != id; });
}

void DescriptorThread::runAfter(std::chrono::nanoseconds delay, std::function<void()> work) {
  FileDescriptor timer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
  // A zero it_value would disarm the timer.
  const auto nanoseconds = std::max<std::chrono::nanoseconds::rep>(delay.count(), 1);
  const itimerspec when{.it_interval = {},
                        .it_value = {.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000),
                                     .tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000)}};
  if (!timer.valid() || ::timerfd_settime(timer.get(), 0, &when, nullptr) != 0) {
    // Out of descriptors, say: the work still runs, on a thread of its own.
    descriptor_thread_logger.error("cannot start a timer: {}", errorText(errno));
    std::thread([delay, work = std::move(work)] {
      std::this_thread::sleep_for(delay);
      work();
    }).detach();
    return;
  }
  const int fd = timer.get();
  // The handler owns the timer, which closes once the handler is removed.
  add(fd, [this, owned = std::make_shared<FileDescriptor>(std::move(timer)), work = std::move(work)](
                std::uint64_t self) {
    remove(self);
    work();
  });
}

void DescriptorThread::serve(const char* name) {
  // Linux keeps 15 bytes of a thread's name.
  (void)::prctl(PR_SET_NAME, name);
  std::array<epoll_event, 64> events{};
  for (;;) {
    const int ready = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      descriptor_thread_logger.fault("{} cannot wait for its descriptors: {}", name, errorText(errno));
      std::abort();
    }
    for (int index = 0; index < ready; ++index) {
      const std::uint64_t id = events[static_cast<std::size_t>(index)].data.u64;
      std::shared_ptr<Handler> handler;
      {
        std::lock_guard lock(mutex_);
        const auto found = handlers_.find(id);
        // Removed since epoll reported it.
        if (found == handlers_.end()) continue;
        handler = found->second;
        running_ = id;
      }
      handler->call(id);
      {
        std::lock_guard lock(mutex_);
        running_ = 0;
      }
      finished_.notify_all();
    }
  }
}

}  // namespace vorlix
