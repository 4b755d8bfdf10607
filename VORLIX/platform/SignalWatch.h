#pragma once

// A signal delivered as a callback on the main queue. The handler only writes
// one byte to a non-blocking self-pipe; the main queue watches the read end,
// drains it and calls the callback once per drain, so several signals before
// a turn make one call and one arriving after a drain makes another.
//
// Not a signalfd: that needs the signal blocked in every thread, and threads
// of the core already run when the application starts watching.

#include <signal.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "base/FileDescriptor.h"
#include "base/MainQueue.h"

namespace vorlix {

class SignalWatch {
 public:
  // Handles `signal` until the watch goes. One watch per signal at a time;
  // the error says why there is none.
  static std::expected<std::unique_ptr<SignalWatch>, std::string> watch(int signal, std::function<void()> callback,
                                                                        MainQueue& queue = MainQueue::shared());

  // Puts back the disposition the signal had before, then closes the pipe.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

 private:
  SignalWatch(int signal, FileDescriptor readEnd, const struct sigaction& previous, std::function<void()> callback,
              MainQueue& queue);
  void drain();

  int signal_;
  FileDescriptor read_end_;
  struct sigaction previous_;
  std::function<void()> callback_;
  MainQueue& queue_;
  WatchId watch_;
};

}  // namespace vorlix
