#pragma once

// Text built in a buffer the caller owns, with numbers formatted by hand: it
// allocates nothing and calls nothing that is unsafe in a signal handler. What
// does not fit is cut off, and the text tells that it was.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nimbrel::crash {

class FixedText {
 public:
  explicit FixedText(std::span<char> buffer) noexcept : buffer_(buffer) {}

  FixedText& append(std::string_view text) noexcept;
  FixedText& decimal(std::uint64_t value) noexcept;
  FixedText& signedDecimal(std::int64_t value) noexcept;
  // "0x" and lowercase digits, without leading zeros.
  FixedText& hex(std::uint64_t value) noexcept;
  // Lowercase digits, two per byte.
  FixedText& hexBytes(std::span<const std::uint8_t> bytes) noexcept;
  // A JSON string: quoted, with quotes, backslashes and control bytes escaped.
  FixedText& jsonString(std::string_view text) noexcept;

  std::string_view view() const noexcept { return {buffer_.data(), size_}; }
  bool cutOff() const noexcept { return cut_off_; }
  std::size_t room() const noexcept { return buffer_.size() - size_; }

 private:
  FixedText& put(char c) noexcept;

  std::span<char> buffer_;
  std::size_t size_ = 0;
  bool cut_off_ = false;
};

}  // namespace nimbrel::crash
