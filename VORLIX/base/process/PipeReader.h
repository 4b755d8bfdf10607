#pragma once

// The read end of a child's output pipe, read in chunks of up to 64 KiB from
// one buffer on the "ProcessRunner.io" thread, and the capped store of what
// was read. The reader's lock serialises its reads, its final drain and its
// closing, so nothing is read once it finished.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/AppError.h"
#include "base/FileDescriptor.h"

namespace vorlix::ProcessRunner {

struct Pipe {
  FileDescriptor readEnd;
  FileDescriptor writeEnd;
};

// Both ends close-on-exec.
Expected<Pipe> makePipe();

// At most `cap` bytes: of a chunk past the cap, the bytes up to it.
class OutputCollector {
 public:
  explicit OutputCollector(std::int64_t cap) : cap_(cap) {}

  void append(std::string_view bytes);
  // A copy, taken under the lock.
  std::string bytes() const;

 private:
  mutable std::mutex lock_;
  std::string data_;
  const std::int64_t cap_;
};

class PipeReader : public std::enable_shared_from_this<PipeReader> {
 public:
  static constexpr std::size_t buffer_size = 65536;

  // Switches the descriptor to non-blocking mode.
  explicit PipeReader(FileDescriptor handle);
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Empty bytes without the end: nothing to read now. The bytes live in the
  // buffer until the next read.
  struct Chunk {
    std::string_view bytes;
    bool ended = false;
  };
  // With `lock` held.
  Chunk readChunk();

  // Called on the io thread each time the pipe is readable, until it returns
  // false (at the end of the stream) or the reader finishes.
  using Handler = std::function<bool(PipeReader&)>;
  void installHandler(Handler handler);
  // Removes the handler, then reads what the pipe holds now into
  // `collector` (when given) without waiting, and closes the pipe.
  void finish(OutputCollector* collector);
  // Finishing without reading.
  void close() { finish(nullptr); }

  std::mutex lock;

 private:
  void removeHandler();

  FileDescriptor handle_;
  int fd_;
  std::vector<char> buffer_;
  std::atomic<std::uint64_t> watch_{0};
};

}  // namespace vorlix::ProcessRunner
