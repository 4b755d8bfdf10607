#pragma once

// An action's output written through buffered writers and flushed on every
// path, so that what was written before a failure still arrives.

#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "base/Error.h"
#include "platform/BufferedFileWriter.h"

namespace nimbrel::cli {

// Status 0 once `write` (a function of an input::Writer& returning
// Result<void>) has written everything and the writer has flushed it; the
// error of either, the write's first.
template <class Write>
[[nodiscard]] Result<std::uint8_t> printed(Write&& write, int descriptor = STDOUT_FILENO,
                                           std::size_t capacity = platform::BufferedFileWriter::max_capacity) {
  platform::BufferedFileWriter out(descriptor, capacity);
  const Result<void> written = write(out);
  const Result<void> flushed = out.flush();
  TRY(written);
  TRY(flushed);
  return 0;
}

// Where withOutputs' two writers write, and how much each holds.
struct Outputs {
  int out = STDOUT_FILENO;
  int err = STDERR_FILENO;
  std::size_t capacity = platform::BufferedFileWriter::max_capacity;
};

// Runs `work` (a function of the output and error writers returning
// Result<std::uint8_t>) and flushes both, the output first: its status, or
// the first error of the work and the two flushes.
template <class Work>
[[nodiscard]] Result<std::uint8_t> withOutputs(Work&& work, const Outputs& outputs = {}) {
  platform::BufferedFileWriter out(outputs.out, outputs.capacity);
  platform::BufferedFileWriter err(outputs.err, outputs.capacity);
  const Result<std::uint8_t> status = work(out, err);
  const Result<void> out_flushed = out.flush();
  const Result<void> err_flushed = err.flush();
  const std::uint8_t done = TRY(status);
  TRY(out_flushed);
  TRY(err_flushed);
  return done;
}

}  // namespace nimbrel::cli
