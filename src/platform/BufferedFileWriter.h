#pragma once

// Writes to an open file through a buffer of up to 4096 bytes, so that a
// formatter's many small writes cost few system calls.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "base/Writer.h"

namespace nimbrel::platform {

class BufferedFileWriter final : public input::Writer {
 public:
  static constexpr std::size_t max_capacity = 4096;

  // The caller keeps `descriptor` open while writing and closes it. Up to
  // `capacity` bytes (max_capacity at the most) wait in the buffer.
  explicit BufferedFileWriter(int descriptor, std::size_t capacity = max_capacity) noexcept
      : descriptor_(descriptor), capacity_(std::min(capacity, max_capacity)) {}

  // WriteFailed when the system refuses the bytes.
  Result<void> write(std::string_view bytes) noexcept override;
  // Writes out what the buffer holds. WriteFailed.
  [[nodiscard]] Result<void> flush() noexcept;

 private:
  [[nodiscard]] Result<void> writeAll(std::string_view bytes) noexcept;

  int descriptor_;
  std::size_t capacity_;
  std::array<char, max_capacity> buffer_;
  std::size_t length_ = 0;
};

}  // namespace nimbrel::platform
