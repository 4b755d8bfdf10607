#pragma once

// Where text forms are written: a byte sink whose every write can fail, after
// which the writing operation stops and returns that error.

#include <charconv>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::input {

class Writer {
 public:
  [[nodiscard]] virtual Result<void> write(std::string_view bytes) noexcept = 0;

 protected:
  ~Writer() = default;
};

// Fills a caller's buffer. A write that does not fit writes nothing and fails
// with OutOfMemory, the error of a composing buffer that is too small.
class SpanWriter final : public Writer {
 public:
  explicit SpanWriter(std::span<char> buffer) noexcept : buffer_(buffer) {}

  Result<void> write(std::string_view bytes) noexcept override;
  std::string_view written() const noexcept { return {buffer_.data(), length_}; }

 private:
  std::span<char> buffer_;
  std::size_t length_ = 0;
};

// Counts what it is given and keeps nothing: the length a text will need.
class CountingWriter final : public Writer {
 public:
  Result<void> write(std::string_view bytes) noexcept override {
    count += bytes.size();
    return {};
  }

  std::size_t count = 0;
};

// The pieces one after the other; the first write that fails stops.
[[nodiscard]] inline Result<void> writeAll(Writer& out, std::initializer_list<std::string_view> pieces) noexcept {
  for (const std::string_view piece : pieces) TRY(out.write(piece));
  return {};
}

// Decimal digits, with "-" before a negative value.
template <std::integral T>
Result<void> writeDecimal(Writer& out, T value) noexcept {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return out.write({digits, std::size_t(end - digits)});
}

}  // namespace nimbrel::input
