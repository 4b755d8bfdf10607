/*
 * Appends to a fixed buffer, or leaves it unchanged.
 */
#include "base/Writer.h"

#include <algorithm>

namespace nimbrel::input {

Result<void> SpanWriter::write(std::string_view bytes) noexcept {
  // length_ never exceeds the buffer's size, so the subtraction cannot wrap.
  if (bytes.size() > buffer_.size() - length_) return fail(Error::OutOfMemory);
  std::ranges::copy(bytes, buffer_.begin() + std::ptrdiff_t(length_));
  length_ += bytes.size();
  return {};
}

}  // namespace nimbrel::input
