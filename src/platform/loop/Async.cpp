/*
 * Implements a cross-thread wakeup on an eventfd counter. notify adds one to the counter, which
 * makes the descriptor readable; wait registers that descriptor with an event loop; the loop's
 * callback then calls drain to reset the counter. Each object owns one descriptor, and -1 marks
 * one that has been moved from.
 */
#include "platform/loop/Async.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/ErrnoName.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"

namespace nimbrel::platform {

Result<Async> Async::init() noexcept {
  // Non-blocking mode is what ends drain, which reads until EAGAIN, and what keeps notify from
  // waiting on a full counter.
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return fail(Error::MachPortAllocFailed);
  return Async(fd);
}

Result<Async> Async::duplicate() const noexcept {
  // The new descriptor shares the counter and its non-blocking mode, but close-on-exec belongs to
  // each descriptor and must be requested again.
  const int fd = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return fail(Error::MachPortAllocFailed);
  return Async(fd);
}

Async::Async(Async&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Async& Async::operator=(Async&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Async::~Async() {
  if (fd_ >= 0) close(fd_);
}

Result<void> Async::notify() const noexcept {
  const std::uint64_t one = 1;
  for (;;) {
    if (write(fd_, &one, sizeof one) == sizeof one) return {};
    // EAGAIN: the counter is full, so a wakeup is already pending.
    if (errno == EAGAIN) return {};
    if (errno == EINTR) continue;
    log(Level::warning, defaultScope, "mach msg err={}", ErrnoName{errno});
    return fail(Error::MachMsgFailed);
  }
}

void Async::wait(EventLoop& loop, Completion& completion, void* userdata, Callback callback) const noexcept {
  // Copies the descriptor number without taking ownership, so this Async must stay open while the
  // loop waits on it.
  completion.operation = operation::Machport{.port = fd_};
  completion.userdata = userdata;
  completion.callback = callback;
  loop.add(completion);
}

void Async::drain() const noexcept {
  std::uint64_t pending;
  for (;;) {
    // One read returns the whole count and resets it to zero: after ten notifications it yields
    // 10, and the next read normally gets EAGAIN.
    if (read(fd_, &pending, sizeof pending) == sizeof pending) continue;
    if (errno == EAGAIN) return;
    if (errno == EINTR) continue;
    log(Level::warning, defaultScope, "mach msg drain err, may duplicate async wakeups err={}", ErrnoName{errno});
    return;
  }
}

}  // namespace nimbrel::platform
