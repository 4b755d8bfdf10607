#pragma once

// What the event loop's tests share: a callback that records its calls, and
// descriptors that close themselves.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/loop/EventLoop.h"

namespace nimbrel::platform::loop_test {

struct Call {
  Completion* completion;
  OperationResult result;
};

// Records every call of its completions' callback and answers `action`.
struct Recorder {
  std::vector<Call> calls;
  CallbackAction action = CallbackAction::disarm;

  static CallbackAction record(void* self, EventLoop&, Completion& completion, OperationResult result) {
    Recorder& recorder = *static_cast<Recorder*>(self);
    recorder.calls.push_back({&completion, result});
    return recorder.action;
  }

  void fill(Completion& completion, Operation operation) {
    completion.operation = std::move(operation);
    completion.userdata = this;
    completion.callback = record;
  }

  // The completions called, in order.
  std::vector<Completion*> called() const {
    std::vector<Completion*> completions;
    for (const Call& call : calls) completions.push_back(call.completion);
    return completions;
  }
};

class Fd {
 public:
  explicit Fd(int fd = -1) noexcept : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Fd() { reset(); }

  int get() const noexcept { return fd_; }
  // Gives the descriptor up without closing it.
  int release() noexcept { return std::exchange(fd_, -1); }
  void reset(int fd = -1) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

struct Pair {
  Fd first;
  Fd second;
};

// A pipe with non-blocking ends: `first` reads, `second` writes.
inline Pair makePipe() {
  int ends[2];
  EXPECT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  return {Fd(ends[0]), Fd(ends[1])};
}

inline Pair makeSocketPair(int type = SOCK_STREAM) {
  int ends[2];
  EXPECT_EQ(::socketpair(AF_UNIX, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
  return {Fd(ends[0]), Fd(ends[1])};
}

inline std::span<const std::byte> bytes(std::string_view text) { return std::as_bytes(std::span(text)); }

inline void put(const Fd& fd, std::string_view text) {
  ASSERT_EQ(::write(fd.get(), text.data(), text.size()), ssize_t(text.size()));
}

}  // namespace nimbrel::platform::loop_test
