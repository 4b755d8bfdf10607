#pragma once

// Writes to an open file through a 4096-byte buffer, so that a formatter's
// many small writes cost few system calls.

#include <array>
#include <cstddef>
#include <string_view>

#include "base/Writer.h"

namespace nimbrel::platform {

class BufferedFileWriter final : public input::Writer {
 public:
  // The caller keeps `descriptor` open while writing and closes it.
  explicit BufferedFileWriter(int descriptor) noexcept : descriptor_(descriptor) {}

  // WriteFailed when the system refuses the bytes.
  Result<void> write(std::string_view bytes) noexcept override;
  // Writes out what the buffer holds. WriteFailed.
  [[nodiscard]] Result<void> flush() noexcept;

 private:
  [[nodiscard]] Result<void> writeAll(std::string_view bytes) noexcept;

  int descriptor_;
  std::array<char, 4096> buffer_;
  std::size_t length_ = 0;
};

}  // namespace nimbrel::platform
