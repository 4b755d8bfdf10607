/*
 * Formats the cursor-position sequence into a stack buffer and hands the finished bytes to the
 * writer in one call.
 */
#include "terminal/VtWrite.h"

#include <array>

#include <fmt/format.h>

namespace nimbrel::vt {

Result<void> writeCursorPosition(input::Writer& writer, std::uint32_t row, std::uint32_t column) noexcept {
  // At most 24 bytes are used: 4 fixed characters and two numbers of up to 10 digits.
  std::array<char, 32> buffer{};
  const auto end = fmt::format_to(buffer.data(), "\x1b[{};{}H", row, column);
  return writer.write({buffer.data(), std::size_t(end - buffer.data())});
}

}  // namespace nimbrel::vt
