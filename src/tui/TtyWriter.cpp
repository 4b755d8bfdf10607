/*
 * Gathers small writes in the caller's buffer and sends them with writev, the held bytes ahead of
 * a write that does not fit.
 */
#include "tui/TtyWriter.h"

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>

namespace nimbrel::tui {
namespace {

// Writes every byte of the pieces, retrying interrupted and short writes.
Result<void> writeAll(int descriptor, std::span<iovec> pieces) noexcept {
  std::size_t written = 0;  // of the first piece
  while (true) {
    // Skips what went out: with pieces of 4 and 6 bytes and 5 written, the first is dropped and
    // the second resumes at offset 1.
    while (!pieces.empty() && written >= pieces.front().iov_len) {
      written -= pieces.front().iov_len;
      pieces = pieces.subspan(1);
    }
    if (pieces.empty()) return {};
    pieces.front().iov_base = static_cast<char*>(pieces.front().iov_base) + written;
    pieces.front().iov_len -= written;
    const ssize_t result = ::writev(descriptor, pieces.data(), int(pieces.size()));
    if (result < 0 && errno == EINTR) {
      // The first piece has already been advanced, so keeping the old count would skip bytes.
      written = 0;
      continue;
    }
    if (result <= 0) return fail(Error::WriteFailed);
    written = std::size_t(result);
  }
}

}  // namespace

Result<void> TtyWriter::write(std::string_view bytes) noexcept {
  // `end_` never exceeds the buffer's size, so the subtraction cannot wrap.
  if (bytes.size() <= buffer_.size() - end_) {
    std::ranges::copy(bytes, buffer_.begin() + std::ptrdiff_t(end_));
    end_ += bytes.size();
    return {};
  }
  iovec pieces[] = {{buffer_.data(), end_}, {const_cast<char*>(bytes.data()), bytes.size()}};
  end_ = 0;
  return writeAll(descriptor_, pieces);
}

Result<void> TtyWriter::flush() noexcept {
  iovec pieces[] = {{buffer_.data(), end_}};
  end_ = 0;
  return writeAll(descriptor_, pieces);
}

}  // namespace nimbrel::tui
