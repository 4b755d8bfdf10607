#pragma once

// An action's output written through one buffered writer and flushed on
// every path, so that what was written before a failure still arrives.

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

}  // namespace nimbrel::cli
