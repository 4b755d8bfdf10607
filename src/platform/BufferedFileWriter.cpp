/*
 * Gathers small writes in the buffer and sends them to the descriptor when the next one does not
 * fit or the caller flushes; larger pieces skip the buffer.
 */
#include "platform/BufferedFileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace nimbrel::platform {

Result<void> BufferedFileWriter::write(std::string_view bytes) noexcept {
  if (length_ + bytes.size() > capacity_) {
    // What is held goes out first, or a piece written directly would overtake it.
    TRY(flush());
    if (bytes.size() >= capacity_) return writeAll(bytes);
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.begin() + length_);
  length_ += bytes.size();
  return {};
}

Result<void> BufferedFileWriter::flush() noexcept {
  const std::string_view held(buffer_.data(), length_);
  // Reset before writing, so a failed flush drops its bytes and no later one repeats those already
  // written.
  length_ = 0;
  return writeAll(held);
}

Result<void> BufferedFileWriter::writeAll(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since trying again might never end.
    if (written <= 0) return fail(Error::WriteFailed);
    bytes.remove_prefix(std::size_t(written));
  }
  return {};
}

}  // namespace nimbrel::platform
