#pragma once

// The "io-reader" thread of a surface: reads as much of the child's output
// as the pseudo-terminal's master holds and processes it at once, under the
// terminal lock, a slice at a time. It ends when the child side is gone and
// everything it wrote was read, or when asked to quit.

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "base/Error.h"
#include "platform/loop/Async.h"

namespace nimbrel::termio {

class Termio;

class IoReader {
 public:
  // The most output processed at once. The kernel hands over at most about
  // 4 KiB a read, so a flood is gathered over several reads; much more than
  // this keeps the writing child waiting on a full pseudo-terminal while
  // the chunk is parsed, and floods end later.
  static constexpr std::size_t default_read_size = 16 * 1024;
  // The most output parsed in one hold of the terminal lock: well under a
  // frame's time, so that the renderer never waits longer for it.
  static constexpr std::size_t parse_slice = 16 * 1024;

  // `read_size`: the most output gathered before it is processed.
  explicit IoReader(std::size_t read_size = default_read_size) noexcept : read_size_(read_size) {}
  IoReader(const IoReader&) = delete;
  IoReader& operator=(const IoReader&) = delete;
  ~IoReader() { stop(); }

  // Starts the thread on `master`, which stays the caller's. The errors of
  // making the read buffer (OutOfMemory), the quit signal
  // (MachPortAllocFailed) or the thread (SystemResources, Unexpected).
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
  void process(std::span<const std::uint8_t> bytes) const noexcept;

  std::size_t read_size_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  int master_ = -1;
  Termio* termio_ = nullptr;
  // An eventfd rather than a pipe: nothing can raise SIGPIPE on it.
  std::optional<platform::Async> quit_;
  std::optional<pthread_t> thread_;
  mutable std::atomic<bool> ended_{false};
};

}  // namespace nimbrel::termio
