#pragma once

// The "io-reader" thread of a surface: reads the child's output from the
// pseudo-terminal's master in chunks of at most 1024 bytes and processes
// each under the terminal lock. It ends when the child side is gone and
// everything it wrote was read, or when asked to quit.

#include <pthread.h>

#include <atomic>
#include <optional>

#include "base/Error.h"
#include "platform/loop/Async.h"

namespace nimbrel::termio {

class Termio;

class IoReader {
 public:
  IoReader() noexcept = default;
  IoReader(const IoReader&) = delete;
  IoReader& operator=(const IoReader&) = delete;
  ~IoReader() { stop(); }

  // Starts the thread on `master`, which stays the caller's. The errors of
  // making the quit signal (MachPortAllocFailed) or the thread
  // (SystemResources, Unexpected).
  [[nodiscard]] Result<void> start(int master, Termio& termio) noexcept;
  // Sends the quit signal and joins the thread; nothing when none runs.
  void stop() noexcept;

  bool running() const noexcept { return thread_.has_value(); }
  // The thread has ended: stopped, or on its own once the child side was
  // gone and everything written there was processed. Any thread may ask.
  bool ended() const noexcept { return ended_.load(std::memory_order_acquire); }

 private:
  static void* main(void* self) noexcept;
  void run() const noexcept;

  int master_ = -1;
  Termio* termio_ = nullptr;
  // An eventfd rather than a pipe: nothing can raise SIGPIPE on it.
  std::optional<platform::Async> quit_;
  std::optional<pthread_t> thread_;
  mutable std::atomic<bool> ended_{false};
};

}  // namespace nimbrel::termio
