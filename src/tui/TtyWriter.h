#pragma once

// The buffered writer through which the terminal interface writes to the
// terminal. Nothing reaches the descriptor before a flush or a write that
// does not fit, so a whole frame goes out in one piece.

#include <cstddef>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "tui/FlushingWriter.h"

namespace nimbrel::tui {

class TtyWriter final : public FlushingWriter {
 public:
  // The buffer is the caller's and must outlive the writer.
  TtyWriter(int descriptor, std::span<char> buffer) noexcept : descriptor_(descriptor), buffer_(buffer) {}

  // A write that fits is kept in the buffer; one that does not is sent at
  // once, after what the buffer holds. WriteFailed, after which the
  // buffer is empty.
  Result<void> write(std::string_view bytes) noexcept override;
  // Sends what the buffer holds. WriteFailed.
  [[nodiscard]] Result<void> flush() noexcept override;

  std::size_t buffered() const noexcept { return end_; }

 private:
  int descriptor_;
  std::span<char> buffer_;
  std::size_t end_ = 0;
};

}  // namespace nimbrel::tui
